#pragma once

#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace engine {

struct OpenedPrefs;

// The prefs table of one SQLite file: WAL journal, full syncs, one transaction per save. Every statement
// waits up to a few seconds for a lock another connection holds before it gives up.
class PrefsDatabase {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the file (ReadWrite creates it; ReadOnly falls back to reading it as an unchanging file when it
    // cannot have its -shm file), checks that it is a healthy prefs table (creating the table in an empty
    // file) and reads every entry, or only those under onlyKeys when given. An entry of another type (a
    // real, a blob, an integer beyond 32 bits, a text too long for a value) is left out, with a log line that
    // quotes no more than a few bytes of it, and stays in the file until its key is written.
    static OpenedPrefs Open(const std::filesystem::path& file, Access access,
                            const KeyValueStore::KeyList* onlyKeys);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // In one transaction: empties the table if asked, then writes each of keys as entries holds it (deleting
    // the keys entries lacks). Returns why it failed, or an empty text; a failed save changes nothing.
    std::string Save(const KeyValueStore::Entries& entries, const std::set<std::string>& keys,
                     bool clearFirst);
    // Every row the file holds now, as it holds it, a long text or blob cut to its first bytes; nothing when
    // it cannot be read.
    std::optional<KeyValueStore::FileEntries> ReadFile() const;

    const std::filesystem::path& File() const { return file_; }

private:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };

    using Connection = std::unique_ptr<sqlite3, CloseConnection>;

    PrefsDatabase(std::filesystem::path file, Connection connection, bool hasTable);
    // One try at opening, checking and reading the file; the read-only form may read it as unchanging.
    static OpenedPrefs OpenOnce(const std::filesystem::path& file, Access access, bool immutable,
                                const KeyValueStore::KeyList* onlyKeys);
    void PrepareForWriting();

    std::filesystem::path file_;
    Connection connection_;
    // False while a fresh file still lacks the table or the write-ahead log, because a disk was full.
    bool readyForWriting_;
    bool lastSaveFailed_ = false;
};

// What opening a file found.
enum class PrefsTrouble {
    None,
    Damaged,     // not a database, malformed, or not a prefs table: entries holds the rows that could be read
    Busy,        // another connection held a lock for longer than the wait: with a database when the values
                 // were read before the lock was met, without one when they could not be
    CannotWrite, // the values were read; writing is refused (read-only file or folder)
    WriteFailed, // the values were read; preparing a fresh file failed (a full disk): saves will retry
    Unusable,    // nothing could be read
};

// A database with its entries, or why the file cannot be used and what could still be read from it.
struct OpenedPrefs {
    std::unique_ptr<PrefsDatabase> database;
    KeyValueStore::Entries entries;
    PrefsTrouble trouble = PrefsTrouble::None;
    std::string error;
};

} // namespace engine
