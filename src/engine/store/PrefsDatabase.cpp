#include "engine/store/PrefsDatabase.h"

#include "engine/Log.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct PrefsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

[[noreturn]] void Fail(sqlite3* connection) {
    throw PrefsError(sqlite3_errmsg(connection));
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
    if (columns.empty()) throw PrefsError("it has no prefs table");
    if (columns != expected || !PrefsIsStrict(connection))
        throw PrefsError("its prefs table has another shape");
}

void UseWriteAheadLog(sqlite3* connection) {
    Statement mode = Prepare(connection, "PRAGMA journal_mode=WAL");
    if (!NextRow(mode.get()) || ColumnText(mode.get(), 0) != "wal")
        throw PrefsError("it cannot use a write-ahead log");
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

struct ReadResult {
    KeyValueStore::Entries entries;
    std::vector<std::string> ignoredKeys;
};

ReadResult ReadEntries(sqlite3* connection) {
    Statement rows = Prepare(connection, "SELECT key, value FROM prefs");
    ReadResult result;
    while (NextRow(rows.get())) {
        std::string key = ColumnText(rows.get(), 0);
        if (std::optional<KeyValueStore::Value> value = ReadValue(rows.get(), 1)) {
            result.entries.emplace(std::move(key), std::move(*value));
        } else {
            result.ignoredKeys.push_back(std::move(key));
        }
    }
    return result;
}

} // namespace

void PrefsDatabase::CloseConnection::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

PrefsDatabase::PrefsDatabase(std::filesystem::path file, Connection connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

PrefsDatabase::~PrefsDatabase() = default;

OpenedPrefs PrefsDatabase::Open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(raw);
    try {
        if (raw == nullptr) throw PrefsError("out of memory");
        if (opened != SQLITE_OK) Fail(raw);
        // Everything is checked and read before the first write, so a file that is not ours is set aside
        // exactly as it was found.
        const bool fresh = HoldsNothing(raw);
        ReadResult read;
        if (!fresh) {
            CheckShape(raw);
            read = ReadEntries(raw);
        }
        UseWriteAheadLog(raw);
        Execute(raw, "PRAGMA synchronous=FULL");
        if (fresh) Execute(raw, kCreateTable);
        for (const std::string& key : read.ignoredKeys) {
            Log("store: ignoring \"" + key + "\" in " + file.string() +
                ": its value is neither a 32-bit integer nor a text");
        }
        return {std::unique_ptr<PrefsDatabase>(new PrefsDatabase(file, std::move(connection))),
                std::move(read.entries),
                {}};
    } catch (const PrefsError& error) {
        return {nullptr, {}, error.what()};
    }
}

std::string PrefsDatabase::Save(const KeyValueStore::Entries& entries, const std::set<std::string>& keys,
                                bool clearFirst) {
    sqlite3* connection = connection_.get();
    try {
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
        return {};
    } catch (const PrefsError& error) {
        if (sqlite3_get_autocommit(connection) == 0)
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return error.what();
    }
}

} // namespace engine
