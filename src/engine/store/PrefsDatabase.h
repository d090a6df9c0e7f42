#pragma once

#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

struct OpenedPrefs;

// The prefs table of one SQLite file: WAL journal, full syncs, one transaction per save.
class PrefsDatabase {
public:
    // Opens or creates the file, makes sure it holds the prefs table (creating it in an empty file) and reads
    // every entry. An entry of another type (a real, a blob, an integer beyond 32 bits) is left out, with a
    // log line, and stays in the file until its key is written.
    static OpenedPrefs Open(const std::filesystem::path& file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // In one transaction: empties the table if asked, then writes each of keys as entries holds it (deleting
    // the keys entries lacks). Returns why it failed, or an empty text; a failed save changes nothing.
    std::string Save(const KeyValueStore::Entries& entries, const std::set<std::string>& keys,
                     bool clearFirst);

    const std::filesystem::path& File() const { return file_; }

private:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };

    using Connection = std::unique_ptr<sqlite3, CloseConnection>;

    PrefsDatabase(std::filesystem::path file, Connection connection);

    std::filesystem::path file_;
    Connection connection_;
};

// A database with its entries, or why the file cannot be opened or read.
struct OpenedPrefs {
    std::unique_ptr<PrefsDatabase> database;
    KeyValueStore::Entries entries;
    std::string error;
};

} // namespace engine
