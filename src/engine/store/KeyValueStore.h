#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class FolderLock;
class PrefsDatabase;

// The player's progress: 32-bit integers and texts under text keys, kept in an SQLite file.
//
// Reads come from a copy in memory loaded at open; a row of another type (a real, a blob, an integer beyond
// 32 bits, a text of more than 4 KiB) is left out of it, with a log line, and stays in the file. Every write
// updates that copy and is committed to the file at once, unless a Batch is open. At open:
// - the store file and SQLite's files beside it must each be a regular file or absent: a link, a named pipe
//   or anything else is refused (nothing is opened through it) and the values live in memory only, as they
//   do when the path is longer than SQLite takes;
// - one copy of a program writes to a folder at a time (FolderLock): a store opened while another process
//   holds its folder reads the file and never writes to it, nor moves it aside;
// - a file that SQLite reports as not a database or malformed (or that fails its quick check, or holds no
//   prefs table of ours) is moved aside, and a fresh file takes its place holding every row that could still
//   be read; when it cannot be moved, those rows live in memory only;
// - a file held locked by another program is waited for a few seconds, then read and used without saving,
//   or, when even reading it is refused, left alone while the values live in memory only;
// - a file that cannot be written (its folder or itself read-only) is read and used without saving;
// - a file that cannot even be opened for writing (a full disk refusing its -shm file) is read, and every
//   write opens it for writing again until one succeeds;
// - when no file can be used at all, the values live in memory only.
// Each of these says so in one log line. A write that fails (a full disk, a lock) keeps the values in memory,
// is logged once, and is retried with the next write; nothing else changes the file.
class KeyValueStore {
public:
    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value>;
    // A value as the file holds it: an integer of any width, a real, or a text (a blob as its SQL literal).
    using FileValue = std::variant<std::int64_t, double, std::string>;
    using FileEntries = std::map<std::string, FileValue>;
    class Batch;

    using KeyList = std::vector<std::string>;

    // Opens or creates the store file (its folder must exist). With onlyKeys, only the rows under those keys
    // are read; the file's other rows are neither read nor logged, and stay as they are.
    explicit KeyValueStore(const std::filesystem::path& file, std::optional<KeyList> onlyKeys = std::nullopt);
    // A store without a file, for tests and tools.
    static KeyValueStore InMemory();
    // A store without a file because none can be had; the log line says why.
    static KeyValueStore InMemory(const std::string& why);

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
    // A read of an integer that must satisfy `accepts`. An absent key reads defaultValue; a key holding a
    // text, or a number `accepts` refuses, reads as absent too (as refusedNumber instead, for a refused
    // number, when given), with one log line naming the key and the value, once until the key is written.
    // Nothing is rewritten.
    int GetCheckedInt(const std::string& key, int defaultValue, bool (*accepts)(int),
                      std::optional<int> refusedNumber = {}) const;

    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every entry in memory, in key order.
    const Entries& AllEntries() const { return state_.entries; }
    // Every row of the file as it is now, read afresh: what a restart would find. Empty for a store in
    // memory only; nothing (after a log line) when the file cannot be read.
    std::optional<FileEntries> FileContents() const;
    // False when the store lives in memory only, or reads a file it cannot write.
    bool SavesToFile() const { return database_ != nullptr && !readOnly_; }
    // True when another process held the store's folder at open, so this store never writes.
    bool HeldByAnotherCopy() const { return heldElsewhere_; }

private:
    // The values and what the file still lacks of them.
    struct State {
        Entries entries;
        std::set<std::string> unsavedKeys;
        bool clearFileFirst = false;
    };

    KeyValueStore();
    void OpenReadWrite(const std::filesystem::path& file);
    // Reads the file it will never write; `why` completes "the file ..." in the log line.
    void OpenReadOnly(const std::filesystem::path& file, const std::string& why);
    const KeyList* OnlyKeys() const { return onlyKeys_ ? &*onlyKeys_ : nullptr; }
    bool ReadUntilWritable(const std::filesystem::path& file, const std::string& why);
    bool ReopenForWriting();
    void ReplaceDamaged(const std::filesystem::path& file, Entries survivors, const std::string& why);
    void MarkUnsaved(const std::string& key);
    void SaveUnlessInBatch();
    void Save();
    void LogOddValueOnce(const std::string& key, const std::string& value, int readAs) const;

    State state_;
    int batchDepth_ = 0;
    bool writeFailureLogged_ = false;
    bool readOnly_ = false;         // reads a file it will never write
    bool reopenForWriting_ = false; // reads a file that could not be opened for writing yet
    bool heldElsewhere_ = false;    // another process was the folder's writer at open
    std::optional<KeyList> onlyKeys_;
    std::unique_ptr<FolderLock> lock_;
    mutable std::set<std::string> oddValuesLogged_;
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
