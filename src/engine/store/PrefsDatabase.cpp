#include "engine/store/PrefsDatabase.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Long enough for a second copy of the game to finish opening the same file, short enough to go unnoticed.
constexpr int kBusyTimeoutMs = 3000;
constexpr std::chrono::milliseconds kBusyRetryPause{5};
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};

struct PrefsError : std::runtime_error {
    PrefsError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code; // SQLite's primary result code
};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

[[noreturn]] void Fail(sqlite3* connection) {
    throw PrefsError(sqlite3_errmsg(connection), sqlite3_errcode(connection) & 0xFF);
}

void Execute(sqlite3* connection, const char* sql) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(connection);
}

Statement Prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        Fail(connection);
    return Statement(raw);
}

// True while the statement yields rows; throws on an error.
bool NextRow(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(sqlite3_db_handle(statement));
}

// Runs a statement that yields no row, ready to be bound and run again.
void RunOnce(sqlite3_stmt* statement) {
    NextRow(statement);
    sqlite3_reset(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindValue(sqlite3_stmt* statement, int index, const KeyValueStore::Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index, *number);
    } else {
        BindText(statement, index, std::get<std::string>(value));
    }
}

// A file SQLite would take for an empty database although it holds bytes (it does so below 512 bytes) is
// somebody else's: it is set aside, never overwritten.
bool HoldsForeignBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) return false;
    std::array<char, kDatabaseHeader.size()> header{};
    std::ifstream in(file, std::ios::binary);
    in.read(header.data(), header.size());
    return !in || std::string_view(header.data(), header.size()) != kDatabaseHeader;
}

// "file:" URIs take the path with its special characters escaped.
std::string FileUri(const std::filesystem::path& file, bool immutable) {
    constexpr std::array<char, 17> kHex{"0123456789ABCDEF"};
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || byte < 0x21 || byte >= 0x7F) {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

bool HoldsNothing(sqlite3* connection) {
    Statement count = Prepare(connection, "SELECT count(*) FROM sqlite_schema");
    NextRow(count.get());
    return sqlite3_column_int(count.get(), 0) == 0;
}

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
    bool operator==(const Column&) const = default;
};

std::vector<Column> PrefsColumns(sqlite3* connection) {
    Statement info = Prepare(connection, "SELECT lower(name), upper(type), \"notnull\", pk "
                                         "FROM pragma_table_info('prefs') ORDER BY cid");
    std::vector<Column> columns;
    while (NextRow(info.get())) {
        columns.push_back({ColumnText(info.get(), 0), ColumnText(info.get(), 1),
                           sqlite3_column_int(info.get(), 2) != 0, sqlite3_column_int(info.get(), 3) != 0});
    }
    return columns;
}

bool PrefsIsStrict(sqlite3* connection) {
    Statement list = Prepare(connection, "SELECT strict FROM pragma_table_list "
                                         "WHERE schema = 'main' AND name = 'prefs' AND type = 'table'");
    return NextRow(list.get()) && sqlite3_column_int(list.get(), 0) != 0;
}

void CheckShape(sqlite3* connection) {
    const std::vector<Column> expected = {{"key", "TEXT", true, true}, {"value", "ANY", true, false}};
    const std::vector<Column> columns = PrefsColumns(connection);
    if (columns.empty()) throw PrefsError("it has no prefs table", SQLITE_CORRUPT);
    if (columns != expected || !PrefsIsStrict(connection))
        throw PrefsError("its prefs table has another shape", SQLITE_CORRUPT);
}

// A damaged page is found here, before any of its rows is trusted or a write lands beside it.
void CheckPages(sqlite3* connection) {
    Statement check = Prepare(connection, "PRAGMA quick_check");
    std::string verdict = NextRow(check.get()) ? ColumnText(check.get(), 0) : "no answer";
    if (verdict == "ok") return;
    for (char& c : verdict) {
        if (c == '\n') c = ' ';
    }
    throw PrefsError("quick_check: " + verdict, SQLITE_CORRUPT);
}

void UseWriteAheadLog(sqlite3* connection) {
    Statement mode = Prepare(connection, "PRAGMA journal_mode=WAL");
    if (!NextRow(mode.get())) Fail(connection);
    if (ColumnText(mode.get(), 0) != "wal") throw PrefsError("it cannot use a write-ahead log", SQLITE_ERROR);
}

std::optional<KeyValueStore::Value> ReadValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
        const std::int64_t number = sqlite3_column_int64(row, column);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return {};
        return static_cast<int>(number);
    }
    case SQLITE_TEXT:
        return ColumnText(row, column);
    default:
        return {};
    }
}

// Longer texts are no value of ours: they are left in the file, unread. Blobs up to a few bytes are quoted
// whole in a log line, longer ones described.
constexpr int kLongestText = 4096;
constexpr int kLongestQuotedBlob = 16;
// A key shown in a log line is cut to this many bytes.
constexpr std::size_t kLoggedKeyLength = 40;

// The value when it is one the store keeps (an integer, a text that is not too long), else NULL, and a short
// description of it for the log.
constexpr std::string_view kReadRows =
    "SELECT key, "
    "CASE WHEN typeof(value) = 'integer' OR (typeof(value) = 'text' AND length(CAST(value AS BLOB)) <= ?1) "
    "THEN value END, "
    "CASE typeof(value) WHEN 'integer' THEN quote(value) WHEN 'real' THEN quote(value) "
    "WHEN 'text' THEN 'a text of ' || length(CAST(value AS BLOB)) || ' bytes' "
    "ELSE CASE WHEN length(value) <= ?2 THEN quote(value) ELSE 'a blob of ' || length(value) || ' bytes' END "
    "END FROM prefs NOT INDEXED";

std::string LoggedKey(const std::string& key) {
    return EscapeInvalidUtf8(key.substr(0, kLoggedKeyLength)) + (key.size() > kLoggedKeyLength ? "…" : "");
}

Statement PrepareReadRows(sqlite3* connection, const KeyValueStore::KeyList* onlyKeys) {
    std::string sql(kReadRows);
    if (onlyKeys != nullptr) {
        sql += " WHERE key IN (";
        for (std::size_t i = 0; i < onlyKeys->size(); ++i)
            sql += i == 0 ? "?" : ", ?";
        sql += ")";
    }
    Statement rows = Prepare(connection, sql);
    sqlite3_bind_int(rows.get(), 1, kLongestText);
    sqlite3_bind_int(rows.get(), 2, kLongestQuotedBlob);
    if (onlyKeys != nullptr) {
        int index = 3;
        for (const std::string& key : *onlyKeys)
            BindText(rows.get(), index++, key);
    }
    return rows;
}

// Reads the rows in file order, the later of two rows under one key winning, until the first error. Returns
// the error, if any.
std::optional<PrefsError> ReadRows(sqlite3* connection, const std::filesystem::path& file,
                                   KeyValueStore::Entries& entries, const KeyValueStore::KeyList* onlyKeys) {
    try {
        Statement rows = PrepareReadRows(connection, onlyKeys);
        while (NextRow(rows.get())) {
            if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) continue;
            std::string key = ColumnText(rows.get(), 0);
            if (std::optional<KeyValueStore::Value> value = ReadValue(rows.get(), 1)) {
                entries.insert_or_assign(std::move(key), std::move(*value));
            } else {
                Warn("store: ignoring \"" + LoggedKey(key) + "\" in " + file.string() + ": its value " +
                    ColumnText(rows.get(), 2) + " is neither a 32-bit integer nor a text of up to " +
                    std::to_string(kLongestText) + " bytes");
            }
        }
        return {};
    } catch (const PrefsError& error) {
        return error;
    }
}

PrefsTrouble TroubleOf(int code, bool entriesRead) {
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return PrefsTrouble::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return PrefsTrouble::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return entriesRead ? PrefsTrouble::CannotWrite : PrefsTrouble::Unusable;
    default:
        return entriesRead ? PrefsTrouble::WriteFailed : PrefsTrouble::Unusable;
    }
}

// Opens the connection: ReadWrite creates the file; ReadOnly opens it through a URI, as an unchanging file
// when asked. The connection comes back even when opening failed, to be closed.
int OpenConnection(const std::filesystem::path& file, PrefsDatabase::Access access, bool immutable,
                   sqlite3*& connection) {
    return access == PrefsDatabase::Access::ReadWrite
               ? sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr)
               : sqlite3_open_v2(FileUri(file, immutable).c_str(), &connection,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// Everything is checked and read before the first write, so a file that is not ours is set aside exactly as
// it was found.
void CheckAndRead(sqlite3* connection, const std::filesystem::path& file, KeyValueStore::Entries& entries,
                  const KeyValueStore::KeyList* onlyKeys) {
    if (HoldsNothing(connection)) {
        if (HoldsForeignBytes(file)) throw PrefsError("it is not an SQLite database", SQLITE_NOTADB);
    } else {
        CheckShape(connection);
        CheckPages(connection);
        if (std::optional<PrefsError> error = ReadRows(connection, file, entries, onlyKeys)) throw *error;
    }
}

void NoteTrouble(OpenedPrefs& opened, const PrefsError& error, bool entriesRead) {
    opened.error = error.what();
    opened.trouble = TroubleOf(error.code, entriesRead);
}

} // namespace

void PrefsDatabase::CloseConnection::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

PrefsDatabase::PrefsDatabase(std::filesystem::path file, Connection connection, bool readyForWriting)
    : file_(std::move(file)), connection_(std::move(connection)), readyForWriting_(readyForWriting) {}

PrefsDatabase::~PrefsDatabase() = default;

// Two connections setting up one fresh file can each hold a lock the other needs; SQLite then answers "busy"
// at once instead of waiting, so the set-up is tried again until the usual wait is over.
void PrefsDatabase::PrepareForWriting() {
    sqlite3* connection = connection_.get();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        try {
            UseWriteAheadLog(connection);
            Execute(connection, "PRAGMA synchronous=FULL");
            Execute(connection, kCreateTable);
            readyForWriting_ = true;
            return;
        } catch (const PrefsError& error) {
            if (error.code != SQLITE_BUSY || std::chrono::steady_clock::now() > giveUp) throw;
            std::this_thread::sleep_for(kBusyRetryPause);
        }
    }
}

// A folder that cannot be written, or a full disk, leaves a store in WAL mode without the -shm file its
// readers need: such a store is read as an unchanging file instead.
OpenedPrefs PrefsDatabase::Open(const std::filesystem::path& file, Access access,
                                const KeyValueStore::KeyList* onlyKeys) {
    OpenedPrefs opened = OpenOnce(file, access, false, onlyKeys);
    if (access == Access::ReadOnly && opened.trouble == PrefsTrouble::Unusable)
        opened = OpenOnce(file, access, true, onlyKeys);
    return opened;
}

OpenedPrefs PrefsDatabase::OpenOnce(const std::filesystem::path& file, Access access, bool immutable,
                                    const KeyValueStore::KeyList* onlyKeys) {
    OpenedPrefs opened;
    sqlite3* raw = nullptr;
    const int result = OpenConnection(file, access, immutable, raw);
    Connection connection(raw);
    try {
        if (raw == nullptr) throw PrefsError("out of memory", SQLITE_NOMEM);
        if (result != SQLITE_OK) Fail(raw);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        CheckAndRead(raw, file, opened.entries, onlyKeys);
        auto database = std::unique_ptr<PrefsDatabase>(new PrefsDatabase(file, std::move(connection), false));
        if (access == Access::ReadWrite) {
            try {
                database->PrepareForWriting();
            } catch (const PrefsError& error) {
                NoteTrouble(opened, error, true);
            }
        }
        // A file found damaged only now is closed here, before it is moved aside; its rows are all read.
        if (opened.trouble != PrefsTrouble::Damaged) opened.database = std::move(database);
    } catch (const PrefsError& error) {
        NoteTrouble(opened, error, false);
        // What survives of a damaged store is kept: the rows the table still yields (those read before a bad
        // page stopped the reading, or, when a check found the damage, a fresh read).
        if (opened.trouble != PrefsTrouble::Damaged) {
            opened.entries.clear();
        } else if (opened.entries.empty() && connection != nullptr) {
            ReadRows(connection.get(), file, opened.entries, onlyKeys);
        }
    }
    return opened;
}

std::string PrefsDatabase::Save(const KeyValueStore::Entries& entries, const std::set<std::string>& keys,
                                bool clearFirst) {
    sqlite3* connection = connection_.get();
    // A lock already waited for once is not waited for again at every write while it lasts.
    sqlite3_busy_timeout(connection, lastSaveFailed_ ? 0 : kBusyTimeoutMs);
    try {
        if (!readyForWriting_) PrepareForWriting();
        Execute(connection, "BEGIN IMMEDIATE");
        if (clearFirst) Execute(connection, "DELETE FROM prefs");
        Statement write = Prepare(connection, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        Statement erase = Prepare(connection, "DELETE FROM prefs WHERE key = ?1");
        for (const std::string& key : keys) {
            const auto entry = entries.find(key);
            sqlite3_stmt* statement = entry == entries.end() ? erase.get() : write.get();
            BindText(statement, 1, key);
            if (entry != entries.end()) BindValue(statement, 2, entry->second);
            RunOnce(statement);
        }
        Execute(connection, "COMMIT");
        lastSaveFailed_ = false;
        return {};
    } catch (const PrefsError& error) {
        if (sqlite3_get_autocommit(connection) == 0)
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        lastSaveFailed_ = true;
        return error.what();
    }
}

std::optional<KeyValueStore::FileEntries> PrefsDatabase::ReadFile() const {
    try {
        // A blob as its SQL literal, X'00FF'; a long text or blob cut, so a report stays readable.
        Statement rows = Prepare(
            connection_.get(),
            "SELECT key, typeof(value), CASE "
            "WHEN typeof(value) = 'text' AND length(CAST(value AS BLOB)) > ?1 THEN substr(value, 1, ?1) || "
            "'…' "
            "WHEN typeof(value) = 'blob' AND length(value) > ?1 THEN quote(substr(value, 1, ?1)) || '…' "
            "WHEN typeof(value) = 'blob' THEN quote(value) ELSE value END FROM prefs");
        sqlite3_bind_int(rows.get(), 1, kLongestText);
        KeyValueStore::FileEntries entries;
        while (NextRow(rows.get())) {
            sqlite3_stmt* row = rows.get();
            const std::string type = ColumnText(row, 1);
            KeyValueStore::FileValue value;
            if (type == "integer") {
                value = static_cast<std::int64_t>(sqlite3_column_int64(row, 2));
            } else if (type == "real") {
                value = sqlite3_column_double(row, 2);
            } else {
                value = ColumnText(row, 2);
            }
            entries.insert_or_assign(ColumnText(row, 0), std::move(value));
        }
        return entries;
    } catch (const PrefsError& error) {
        Warn("store: cannot read " + file_.string() + " (" + error.what() + ")");
        return {};
    }
}

} // namespace engine
