#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class PrefsDatabase;

// The player's progress: 32-bit integers and texts under text keys, kept in an SQLite file.
//
// Reads come from a copy in memory loaded at open. Every write updates that copy and is committed to the file
// at once, unless a Batch is open. A file that is broken is moved aside and replaced by a fresh one; when no
// file can be used, or a write fails, the game goes on with the values in memory (and a log line says so).
class KeyValueStore {
public:
    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value>;
    class Batch;

    // Opens or creates the store file (its folder must exist).
    explicit KeyValueStore(const std::filesystem::path& file);
    // A store without a file, for tests and tools.
    static KeyValueStore InMemory();

    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True for a key holding either type.
    bool HasKey(const std::string& key) const;
    // A key holding a text reads as absent here, and a key holding an integer reads as absent in GetString.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, std::string defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every entry in key order.
    const Entries& AllEntries() const { return state_.entries; }
    // False when the store lives in memory only, by choice or because no file could be used.
    bool SavesToFile() const { return database_ != nullptr; }

private:
    // The values and what the file still lacks of them.
    struct State {
        Entries entries;
        std::set<std::string> unsavedKeys;
        bool clearFileFirst = false;
    };

    KeyValueStore();
    void MarkUnsaved(const std::string& key);
    void SaveUnlessInBatch();
    void Save();

    State state_;
    int batchDepth_ = 0;
    bool writeFailureLogged_ = false;
    std::unique_ptr<PrefsDatabase> database_;
};

// Collects the writes made while it lives into one transaction, committed when it ends: a purchase's coins
// and ownership reach the file together or not at all. Nested batches fold into the outermost one, which,
// when an exception leaves it, commits nothing and puts the values back as they were when it began.
class KeyValueStore::Batch {
public:
    explicit Batch(KeyValueStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    KeyValueStore& store_;
    int exceptionsAtStart_;
    std::optional<State> before_;
};

} // namespace engine
