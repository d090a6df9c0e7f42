/*
 * Drives KeyValueStore against real SQLite files, each fixture test in a temporary folder of its
 * own, plus a few in-memory stores. A typical test writes through the store, then reads the file
 * back over a separate raw SQLite connection, so memory and file are judged apart. Log lines land
 * in the fixture's list and TakeLog empties it, so a count covers just the steps since the last
 * call. Scopes carry meaning: FullDisk, ReadOnlyPath, Batch and the store act through their
 * lifetimes, and the first store open on a folder is its writer until it closes.
 */
#include "../support/ReadOnlyPath.h"
#include "FullDisk.h"
#include "engine/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SetAside.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::KeyValueStore;
using testing_support::FullDisk;
using testing_support::ReadOnlyPath;
using Rows = std::map<std::string, std::string>;

namespace {

// Lets unique_ptr own a raw SQLite handle, so a connection closes, and its file locks go, even
// when a test leaves early.
struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// A connection of our own to the file, as the sqlite3 tool would open it.
Connection OpenDirectly(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open(file.c_str(), &raw);
    // Takes ownership before the result is checked: sqlite3_open usually hands out a handle even
    // when it fails, and that handle must be closed too.
    Connection connection(raw);
    if (result != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    return connection;
}

void Execute(sqlite3* connection, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied out first because SQLite allocated the message and the caller has to
        // free it before throwing.
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(sql + ": " + text);
    }
}

// Every row as "type:value" per key, e.g. {"CoinNumber", "integer:500"}.
Rows Query(sqlite3* connection, const std::string& sql) {
    // The SQL must select two columns, the first never NULL, since it becomes the map key. If a
    // key comes twice, emplace keeps the first row.
    Rows rows;
    // A lambda without captures converts to the plain function pointer SQLite wants, so the map
    // travels through the void pointer. Returning anything but 0 would abort the query.
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<Rows*>(out)->emplace(values[0], values[1] != nullptr ? values[1] : "NULL");
        return 0;
    };
    char* message = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), collect, &rows, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(sql + ": " + text);
    }
    return rows;
}

// What `SELECT * FROM prefs` shows a person, with each value's storage type.
Rows FileRows(const fs::path& file) {
    // The temporary connection lives to the end of the full expression, so it closes after the
    // query. Being separate from the store's connection, it sees committed rows only.
    return Query(OpenDirectly(file).get(), "SELECT key, typeof(value) || ':' || value FROM prefs");
}

void MakeDatabase(const fs::path& file, const std::string& sql) {
    Execute(OpenDirectly(file).get(), sql);
}

// Compared letter for letter with the schema text in the file, so even a change of spacing here
// matters. STRICT makes an ANY column keep a value's type: without it the text '100000' would be
// turned into an integer.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

// Another program holding the file so that nobody else may even read it.
Connection LockEntirely(const fs::path& file) {
    Connection blocker = OpenDirectly(file);
    // In exclusive locking mode the lock outlasts the transaction, so callers roll back and then
    // also close the connection to let others in. The 'held' row is never committed; seeing it in
    // a result would mean the rollback was missed. The prefs table must exist already.
    Execute(blocker.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT OR REPLACE INTO prefs VALUES ('held', 1)");
    return blocker;
}

// The page of the file that holds the named table's or index's root.
long RootPage(const fs::path& file, const std::string& name) {
    // Pages are numbered from 1, so callers turn page n into the byte offset (n - 1) * 4096, with
    // 4096 being SQLite's default page size: page 2 starts at byte 4096. A name not in the schema
    // makes at() throw.
    return std::stol(Query(OpenDirectly(file).get(),
                           "SELECT name, rootpage FROM sqlite_schema WHERE name = '" + name + "'")
                         .at(name));
}

void Overwrite(const fs::path& file, long offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the rest of the file; opening for writing alone
    // would cut it to nothing. The temporary stream flushes and closes at the end of the
    // statement.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary)
        .seekp(offset)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Creates the file or replaces what it held, and closes it before returning, so a store opened
    // next sees the bytes.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Name and bytes of each file in the folder.
Rows FolderContents(const fs::path& folder) {
    // Two of these maps are equal only if no file was added, removed, renamed or changed in
    // between, which is how tests show that a folder was left untouched.
    Rows contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        contents.emplace(entry.path().filename().string(), ReadBytes(entry.path()));
    }
    return contents;
}

// The files set aside, named "prefs.sqlite3.corrupt-<YYYYMMDD-HHMMSS>".
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    // The whole name has to match, so a file with a number after the time, such as "-1", is not
    // counted.
    const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})");
    std::vector<fs::path> aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), asideName)) aside.push_back(entry.path());
    }
    return aside;
}

// One default page of bytes that do not begin with SQLite's file header, so SQLite cannot take it
// for a database.
const std::string kGarbage(4096, 'x');

// Gives each test a new folder, the path of a store file not yet created in it, and a log that is
// captured instead of printed.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "store_test-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the folder's real name is in
        // pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.sqlite3";
        engine::SetLogSink(
            [](std::string_view line, void* lines) {
                // The view is copied into a string of its own, since the list outlives the call
                // that logs the line.
                static_cast<std::vector<std::string>*>(lines)->emplace_back(line);
            },
            &logLines);
    }
    void TearDown() override {
        // The sink holds a pointer to logLines, which dies with the fixture, so it is taken out
        // before anything later can log through it.
        engine::SetLogSink(nullptr, nullptr);
        fs::remove_all(folder);
    }
    // Hands over the lines and leaves the list empty, so a second call with nothing logged in
    // between returns none. Tests also call it just to drop lines from their preparation.
    std::vector<std::string> TakeLog() { return std::exchange(logLines, {}); }

    fs::path folder;
    fs::path file;
    std::vector<std::string> logLines;
};

bool Mentions(const std::string& line, const fs::path& path) {
    return line.find(path.string()) != std::string::npos;
}

// Values, file format and durability

TEST_F(StoreTest, WritesAreInTheFileAtOnceWithTheirTypesAndSurviveReopening) {
    // Covers both ends of the int range, a text made of digits that must not become a number, an
    // empty text and characters outside ASCII.
    const std::vector<std::pair<std::string, KeyValueStore::Value>> values = {
        {"CoinNumber", 500},      {"lowest", INT_MIN},
        {"highest", INT_MAX},     {"PlayerHaveState", std::string("100000")},
        {"empty", std::string()}, {"accents", std::string("Bücher ✓")},
    };
    {
        // The store is still open when FileRows runs below, so the rows can be there only if each
        // write was committed at once and not on closing. The scope then ends so that the reopened
        // store reads from the file.
        KeyValueStore store(file);
        for (const auto& [key, value] : values) {
            if (const int* number = std::get_if<int>(&value)) {
                store.SetInt(key, *number);
            } else {
                store.SetString(key, std::get<std::string>(value));
            }
        }
        const Rows rows = FileRows(file);
        EXPECT_EQ(rows.size(), values.size());
        EXPECT_EQ(rows.at("CoinNumber"), "integer:500");
        EXPECT_EQ(rows.at("PlayerHaveState"), "text:100000");
    }
    const KeyValueStore reopened(file);
    for (const auto& [key, value] : values) {
        EXPECT_EQ(reopened.AllEntries().at(key), value) << key;
    }

    const Connection connection = OpenDirectly(file);
    // The index SQLite makes for the primary key has no SQL text, so this query returns a NULL as
    // well; Query turns it into "NULL".
    EXPECT_EQ(Query(connection.get(), "SELECT name, sql FROM sqlite_schema").at("prefs"), kPrefsTable);
    EXPECT_EQ(Query(connection.get(), "SELECT 'mode', journal_mode FROM pragma_journal_mode").at("mode"),
              "wal");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StoreTest, AnEmptyFileBecomesAFreshStore) {
    // A file of zero bytes counts as a new store: nothing is set aside and nothing is logged. A
    // single garbage byte is treated as broken, as a later test shows.
    WriteBytes(file, "");
    KeyValueStore store(file);
    store.SetInt("FirstGame", 1);
    EXPECT_EQ(FileRows(file), (Rows{{"FirstGame", "integer:1"}}));
    EXPECT_TRUE(TakeLog().empty());
}

// Needs neither a folder nor the log, so it runs without the fixture.
TEST(KeyValueStoreReads, AValueOfTheOtherTypeReadsAsAbsent) {
    KeyValueStore store = KeyValueStore::InMemory();
    store.SetInt("number", 7);
    store.SetString("text", "seven");
    store.SetString("digits", "42");

    struct Case {
        const char* key;
        bool has;
        int asInt;
        std::string asText;
    };
    // The fallbacks differ from any stored value, so a wrong read shows. "digits" holds "42" as a
    // text, and GetInt must give -1 rather than parse it.
    const Case cases[] = {
        {"number", true, 7, "fallback"},
        {"text", true, -1, "seven"},
        {"digits", true, -1, "42"},
        {"absent", false, -1, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.HasKey(c.key), c.has);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetString(c.key, "fallback"), c.asText);
    }
    // Without a fallback argument, a value of the other type reads as 0 or as the empty text.
    EXPECT_EQ(store.GetInt("text"), 0);
    EXPECT_EQ(store.GetString("number"), "");

    // A key holds one value of one type: writing the text replaces the number instead of standing
    // beside it.
    store.SetString("number", "now a text");
    EXPECT_EQ(store.GetInt("number", -1), -1);
    EXPECT_EQ(store.GetString("number"), "now a text");
}

TEST_F(StoreTest, DeletesReachTheFile) {
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 500);
    store.SetInt("BestScore", 80);
    store.SetString("SignDataPrefs", "1/1/0001 12:00:00 AM");

    store.DeleteKey("BestScore");
    // Deleting a key that was never there changes nothing and does not fail.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("BestScore"));
    EXPECT_EQ(FileRows(file),
              (Rows{{"CoinNumber", "integer:500"}, {"SignDataPrefs", "text:1/1/0001 12:00:00 AM"}}));

    store.DeleteAll();
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_TRUE(FileRows(file).empty());

    store.SetInt("FirstGame", 1);
    // This second store opens while the first still holds the folder, so it can only read. It must
    // still load the row the first one wrote after the DeleteAll.
    EXPECT_EQ(KeyValueStore(file).AllEntries(), (KeyValueStore::Entries{{"FirstGame", 1}}));
}

TEST_F(StoreTest, EntriesOfAnotherTypeAreLeftOutAndKeptInTheFile) {
    // 4294967296 is 2 to the power 32, beyond INT_MAX (2147483647), so it is an integer the store
    // cannot hold as an int. The other two refused rows are a real and a blob.
    MakeDatabase(file, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 700), "
                                                  "('huge', 4294967296), ('ratio', 1.5), ('raw', x'00ff')");
    KeyValueStore store(file);
    EXPECT_EQ(store.AllEntries(), (KeyValueStore::Entries{{"CoinNumber", 700}}));
    const std::vector<std::string> log = TakeLog();
    // One line for each of the three refused rows: huge, ratio and raw.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("\"huge\""), std::string::npos) << log[0];

    // Writing a key whose row was refused replaces that row, here 1.5 by 2, and leaves the other
    // refused rows as they were.
    store.SetInt("ratio", 2);
    const Rows rows = FileRows(file);
    EXPECT_EQ(rows.at("huge"), "integer:4294967296");
    EXPECT_EQ(rows.at("raw").substr(0, 5), "blob:");
    EXPECT_EQ(rows.at("ratio"), "integer:2");
}

// Batches

TEST_F(StoreTest, BatchWritesReachTheFileTogetherWhenTheOutermostBatchEnds) {
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 500);
    {
        KeyValueStore::Batch purchase(store);
        store.SetInt("CoinNumber", 300);
        {
            // The inner batch ends before the outer one, and its end must not commit: the file is
            // read after it and still shows the old 500 alone.
            KeyValueStore::Batch ownership(store);
            store.SetString("PlayerHaveState", "110000");
            store.SetInt("PlayerHaveState1", 1);
        }
        // Reads inside a batch already give the new value, though the file does not have it yet.
        EXPECT_EQ(store.GetInt("CoinNumber"), 300);
        EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:500"}}));
    }
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:300"},
                                    {"PlayerHaveState", "text:110000"},
                                    {"PlayerHaveState1", "integer:1"}}));
}

TEST_F(StoreTest, ABatchLeftByAnExceptionChangesNeitherTheFileNorTheValues) {
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 500);
    // The exception unwinds through the batch, which has to undo both the new number and the
    // DeleteAll, in memory as well as in the file.
    auto interruptedPurchase = [&store] {
        KeyValueStore::Batch purchase(store);
        store.SetInt("CoinNumber", 300);
        store.DeleteAll();
        throw std::runtime_error("interrupted");
    };
    EXPECT_THROW(interruptedPurchase(), std::runtime_error);
    EXPECT_EQ(store.AllEntries(), (KeyValueStore::Entries{{"CoinNumber", 500}}));

    // A later write shows that no transaction was left open: it reaches the file at once and
    // brings none of the undone changes along.
    store.SetInt("BestScore", 10);
    EXPECT_EQ(FileRows(file), (Rows{{"BestScore", "integer:10"}, {"CoinNumber", "integer:500"}}));
}

TEST_F(StoreTest, ABatchThatCannotBeCommittedWritesNothingUntilTheNextWriteSucceeds) {
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 500);
    {
        // Declared before the batch so that it is destroyed after it: the batch tries to commit
        // while the disk is still full. Swapping the two lines would let the commit succeed.
        FullDisk full;
        KeyValueStore::Batch purchase(store);
        store.SetInt("CoinNumber", 300);
        store.SetInt("PlayerHaveState1", 1);
    }
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:500"}}));

    // This write succeeds and carries the two stranded ones with it, so the file goes from 500 to
    // 300 and gains both other rows in one step.
    store.SetInt("PlayerIndex", 1);
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:300"},
                                    {"PlayerHaveState1", "integer:1"},
                                    {"PlayerIndex", "integer:1"}}));
}

// Failures

// A full disk is a failing write, not a broken store: the file stays, the values stay in memory.
TEST_F(StoreTest, AWriteThatFailsForLackOfSpaceIsLoggedOnceAndRetriedWithTheNextWrite) {
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 500);
    store.SetInt("BestScore", 80);
    std::vector<std::string> log;
    {
        FullDisk full;
        store.SetInt("CoinNumber", 300);
        // The delete has to be retried along with the writes around it, and in effect before the
        // later ones: BestScore must go, while the two values set afterwards must stay.
        store.DeleteAll();
        store.SetString("PlayerHaveState", "110000");
        store.SetInt("CoinNumber", 250);
        // Taken while the disk is still full, so the line comes from the failing writes
        // themselves. Four writes failed, and one line is expected.
        log = TakeLog();
    }
    // There is space again, but nothing has been written since, so the file still holds the rows
    // from before the failure.
    EXPECT_EQ(FileRows(file), (Rows{{"BestScore", "integer:80"}, {"CoinNumber", "integer:500"}}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(Mentions(log[0], file)) << log[0];
    EXPECT_NE(log[0].find("full"), std::string::npos) << log[0];
    EXPECT_EQ(store.GetInt("CoinNumber"), 250);
    EXPECT_FALSE(store.HasKey("BestScore"));
    EXPECT_TRUE(AsideFiles(folder).empty());

    // The retry goes with this write: CoinNumber arrives as 250, the last value set and not the
    // 300 in between, and BestScore is gone.
    store.SetInt("FirstGame", 1);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:250"},
                                    {"FirstGame", "integer:1"},
                                    {"PlayerHaveState", "text:110000"}}));

    // The success above ended the first spell of failures, so a new spell is logged again, once
    // for its two writes.
    FullDisk fullAgain;
    store.SetInt("FirstGame", 0);
    store.SetInt("FirstGame", 1);
    EXPECT_EQ(TakeLog().size(), 1u);
}

// A full disk refuses even the -shm file a WAL store is opened with.
TEST_F(StoreTest, AStoreOpenedOnAFullDiskIsReadAndWrittenOnceThereIsSpace) {
    // The connection closes at the end of this call, and SQLite removes the -wal and -shm files
    // when the last connection to a WAL database closes. The store therefore has to create them
    // again when it opens.
    MakeDatabase(file, std::string(kPrefsTable) + "; PRAGMA journal_mode=WAL; "
                                                  "INSERT INTO prefs VALUES ('CoinNumber', 700)");
    // Optional, so that the store can be opened inside the scope of the full disk and used after
    // it.
    std::optional<KeyValueStore> store;
    {
        FullDisk full;
        store.emplace(file);
        EXPECT_EQ(store->GetInt("CoinNumber"), 700);
        // Fails too, but adds no line of its own: the one from opening already says that nothing
        // is saved until a write succeeds.
        store->SetInt("CoinNumber", 720);
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("until a write succeeds"), std::string::npos) << log[0];
    }
    EXPECT_TRUE(AsideFiles(folder).empty());
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:700"}}));

    // The first write that fits also brings the earlier 720, so the file moves from 700 to 720 and
    // gains BestScore.
    store->SetInt("BestScore", 9);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(FileRows(file), (Rows{{"BestScore", "integer:9"}, {"CoinNumber", "integer:720"}}));
}

TEST_F(StoreTest, AFreshStoreThatCannotBeCreatedForLackOfSpaceIsCreatedByTheFirstWriteThatFits) {
    std::optional<KeyValueStore> store;
    {
        FullDisk full;
        store.emplace(file);
        store->SetInt("FirstGame", 1);
    }
    // Failing to create the file and failing to write FirstGame make one line together.
    EXPECT_EQ(TakeLog().size(), 1u);
    // Lack of space is taken as passing, so the store still counts as one that saves, unlike a
    // store in use elsewhere or on a read-only path.
    EXPECT_TRUE(store->SavesToFile());
    store->SetInt("CoinNumber", 503);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:503"}, {"FirstGame", "integer:1"}}));
    EXPECT_TRUE(AsideFiles(folder).empty());
}

TEST_F(StoreTest, AStoreAnotherProgramHoldsIsWaitedFor) {
    MakeDatabase(file, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 700)");
    Connection blocker = LockEntirely(file);
    // Lets go after 300 ms, while the constructor below is waiting. Both the rollback and the
    // close are needed, as the exclusive locking mode keeps the lock until the connection is gone.
    std::thread release([&blocker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Execute(blocker.get(), "ROLLBACK");
        blocker.reset();
    });
    KeyValueStore store(file);
    // The thread uses blocker by reference, so it has to finish before the test leaves this scope.
    release.join();
    EXPECT_EQ(store.AllEntries(), (KeyValueStore::Entries{{"CoinNumber", 700}}));
    EXPECT_TRUE(TakeLog().empty());
    store.SetInt("CoinNumber", 710);
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:710"}}));
}

TEST_F(StoreTest, AStoreHeldLongerThanTheWaitIsLeftAloneAndTheGameGoesOnInMemory) {
    MakeDatabase(file, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 700)");
    Connection blocker = LockEntirely(file);
    // Nothing releases the lock this time, so the constructor returns only once its own wait runs
    // out.
    KeyValueStore store(file);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(Mentions(log[0], file)) << log[0];
    EXPECT_NE(log[0].find("in use by another program"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("keeping progress in memory only"), std::string::npos) << log[0];
    EXPECT_FALSE(store.SavesToFile());
    store.SetInt("CoinNumber", 720);
    EXPECT_EQ(store.GetInt("CoinNumber"), 720);

    // The lock has to go before FileRows, whose own connection could not read the file either. The
    // 700 found there shows that neither the store's 720 nor the blocker's row was written.
    Execute(blocker.get(), "ROLLBACK");
    blocker.reset();
    EXPECT_TRUE(AsideFiles(folder).empty());
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:700"}}));
}

// Two copies of the game launched at the same moment on a folder without a store: one of them writes, the
// other says it will not.
TEST_F(StoreTest, TwoStoresOpeningOneFreshFolderAtOnceLeaveOneWriter) {
    // Which thread wins is a matter of timing, so the race is run 20 times, each in a folder
    // without a store.
    constexpr int kLaunches = 20;
    for (int launch = 0; launch < kLaunches; ++launch) {
        const fs::path fresh = folder / ("launch" + std::to_string(launch));
        fs::create_directory(fresh);
        std::atomic<int> writers = 0;
        // Neither closes before both are open, however late a busy machine starts the second thread.
        std::latch bothOpen(2);
        auto play = [&fresh, &writers, &bothOpen](const char* key) {
            KeyValueStore store(fresh / "prefs.sqlite3");
            store.SetInt(key, 1);
            // Both threads may add at once, so the counter is atomic. The losing store adds 0.
            writers += store.SavesToFile() ? 1 : 0;
            bothOpen.arrive_and_wait();
        };
        std::thread first(play, "first");
        std::thread second(play, "second");
        first.join();
        second.join();
        // Each thread writes a key of its own, so a single row means that one of the two writes
        // stayed out of the file.
        const Rows rows = FileRows(fresh / "prefs.sqlite3");
        EXPECT_EQ(rows.size(), 1u) << launch;
        EXPECT_EQ(writers, 1) << launch;
    }
}

// However the second store is used, the file keeps what the first one wrote; once the first is gone, the
// next store opened is the writer.
TEST_F(StoreTest, TheFirstStoreOnAFolderIsItsOnlyWriterWhileItIsOpen) {
    // Held in an optional so that the test can close it partway with reset().
    auto first = std::make_optional<KeyValueStore>(file);
    first->SetInt("CoinNumber", 700);
    {
        KeyValueStore second(file);
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0],
                  "store: " + file.string() +
                      " is in use by another copy of the game; using its values, but progress will not "
                      "be saved");
        EXPECT_TRUE(second.HeldByAnotherCopy());
        EXPECT_FALSE(second.SavesToFile());
        EXPECT_EQ(second.GetInt("CoinNumber"), 700);
        second.SetInt("CoinNumber", 5);
        second.SetString("PlayerHaveState", "100001");
        // Empties the second store's own values; the first store's row stays in the file.
        second.DeleteAll();
        EXPECT_TRUE(second.AllEntries().empty()) << "in memory";
        EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:700"}}));
    }
    // The second store has been closed by now, and that must not cost the first one its right to
    // write.
    first->SetInt("CoinNumber", 710);
    EXPECT_EQ(FileRows(file), (Rows{{"CoinNumber", "integer:710"}}));
    EXPECT_FALSE(first->HeldByAnotherCopy());
    // Closing the first store frees the folder. Were it still open, the next one would be a reader
    // and log a line.
    first.reset();
    KeyValueStore next(file);
    EXPECT_TRUE(next.SavesToFile());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StoreTest, ADamagedStoreAnotherCopyHoldsIsNeitherMovedAsideNorChanged) {
    WriteBytes(file, kGarbage);
    // A lock taken by the test itself plays the other copy. Without it this garbage file would be
    // moved aside and replaced by a fresh store.
    const engine::FolderLock otherCopy(folder);
    // The rest proves nothing unless the lock was really obtained, so the test stops here if it
    // was not.
    ASSERT_EQ(otherCopy.outcome(), engine::FolderLock::Outcome::Held);
    KeyValueStore store(file);
    store.SetInt("CoinNumber", 1);
    EXPECT_TRUE(AsideFiles(folder).empty());
    EXPECT_EQ(ReadBytes(file), kGarbage);
    EXPECT_FALSE(store.SavesToFile());
    EXPECT_EQ(TakeLog().size(), 1u);
}

TEST_F(StoreTest, AStoreThatCannotBeWrittenIsReadAndItsValuesUsed) {
    struct Case {
        const char* what;
        bool folderReadOnly;
    };
    for (const Case c : {Case{"read-only folder", true}, Case{"read-only file", false}}) {
        SCOPED_TRACE(c.what);
        const fs::path caseFolder = folder / c.what;
        fs::create_directory(caseFolder);
        const fs::path caseFile = caseFolder / "prefs.sqlite3";
        // The temporary store closes at the end of the statement, which frees the folder and
        // leaves the value in the main file before its bytes are read for comparison.
        KeyValueStore(caseFile).SetInt("CoinNumber", 1234);
        const std::string before = ReadBytes(caseFile);
        // Drops lines from the preparation, so the count below covers the read-only open alone.
        TakeLog();

        const ReadOnlyPath readOnly(c.folderReadOnly ? caseFolder : caseFile);
        // Skipping ends the whole test and not just this case. Permission bits alone do not stop
        // root from writing.
        if (!readOnly.Applied()) GTEST_SKIP() << "nothing here makes a path refuse root's writes";
        KeyValueStore store(caseFile);
        std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(Mentions(log[0], caseFile)) << log[0];
        EXPECT_NE(log[0].find("progress will not be saved"), std::string::npos) << log[0];
        EXPECT_EQ(store.GetInt("CoinNumber"), 1234);
        EXPECT_FALSE(store.SavesToFile());

        store.SetInt("CoinNumber", 1300);
        EXPECT_EQ(store.GetInt("CoinNumber"), 1300);
        EXPECT_TRUE(TakeLog().empty()) << "the open said it all";
        // The file keeps 1234 while memory has moved on to 1300. FileContents gives integers as
        // 64-bit values, since a file can hold numbers no int can.
        EXPECT_EQ(store.FileContents(), (KeyValueStore::FileEntries{{"CoinNumber", std::int64_t{1234}}}));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of the database.
        EXPECT_TRUE(ReadBytes(caseFile) == before);
        EXPECT_TRUE(AsideFiles(caseFolder).empty());
    }
}

TEST_F(StoreTest, AReadOnlyFolderWithoutAStoreKeepsProgressInMemory) {
    const ReadOnlyPath readOnly(folder);
    if (!readOnly.Applied()) GTEST_SKIP() << "nothing here makes a path refuse root's writes";
    KeyValueStore store(file);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("keeping progress in memory only"), std::string::npos) << log[0];
    store.SetInt("CoinNumber", 520);
    EXPECT_EQ(store.GetInt("CoinNumber"), 520);
    // Not even an empty file may be left behind by the attempt to open one.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoreTest, ABrokenFileIsSetAsideWithOneLogLineAndAFreshStoreHoldsWhatCouldStillBeRead) {
    // One way to break a store file, and the entries expected to be carried into the fresh store.
    // The functions capture nothing, so plain pointers hold them.
    struct BrokenFile {
        const char* what;
        void (*make)(const fs::path& file);
        KeyValueStore::Entries survivors;
    };
    const BrokenFile brokenFiles[] = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, kGarbage); }, {}},
        // SQLite itself would take so short a file for an empty store and write over it.
        {"one garbage byte", [](const fs::path& f) { WriteBytes(f, "x"); }, {}},
        {"a prefs table that is not strict",
         [](const fs::path& f) {
             // The layout is refused for lacking STRICT, but its row can still be read, so 900 is
             // carried over.
             MakeDatabase(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL);"
                             "INSERT INTO prefs VALUES ('CoinNumber', 900)");
         },
         {{"CoinNumber", 900}}},
        {"a prefs table with an integer value column",
         [](const fs::path& f) {
             MakeDatabase(
                 f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT");
         },
         {}},
        {"another program's database",
         [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
         {}},
        {"a store whose table page is overwritten",
         [](const fs::path& f) {
             MakeDatabase(f, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 900)");
             // 100 bytes at the start of the page wipe out its header, so no row can be reached
             // and no survivor is expected.
             Overwrite(f, (RootPage(f, "prefs") - 1) * 4096, kGarbage.substr(0, 100));
         },
         {}},
        // Used as it is, such a store takes a second "BestScore" row beside the first at the next write.
        {"a store whose key index page is overwritten",
         [](const fs::path& f) {
             MakeDatabase(f, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 900), "
                                                        "('BestScore', 42), ('PlayerHaveState', '110000')");
             // Damages the index alone. The rows are in the table's own pages, so all three can
             // still be read and carried over.
             Overwrite(f, (RootPage(f, "sqlite_autoindex_prefs_1") - 1) * 4096, kGarbage.substr(0, 100));
         },
         {{"BestScore", 42}, {"CoinNumber", 900}, {"PlayerHaveState", std::string("110000")}}},
    };
    for (const BrokenFile& broken : brokenFiles) {
        SCOPED_TRACE(broken.what);
        const fs::path caseFolder = folder / broken.what;
        fs::create_directory(caseFolder);
        const fs::path brokenFile = caseFolder / "prefs.sqlite3";
        broken.make(brokenFile);
        // Read before the store opens, because afterwards the same path holds the fresh file. The
        // file set aside must match these bytes exactly.
        const std::string original = ReadBytes(brokenFile);

        KeyValueStore store(brokenFile);
        const std::vector<fs::path> aside = AsideFiles(caseFolder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(Mentions(log[0], brokenFile) && Mentions(log[0], aside[0])) << log[0];

        EXPECT_TRUE(store.SavesToFile());
        EXPECT_EQ(store.AllEntries(), broken.survivors);
        // A second store beside the first, which still holds the folder, so this one only reads.
        // It shows that the survivors are in the file and not just in the first store's memory.
        EXPECT_EQ(KeyValueStore(brokenFile).AllEntries(), broken.survivors) << "the fresh file holds them";
        EXPECT_EQ(TakeLog().size(), 1u) << "the reader's: the folder is the first store's";
        // A carried-over BestScore of 42 must be replaced by 5; in the other cases the key is new.
        store.SetInt("BestScore", 5);
        EXPECT_EQ(FileRows(brokenFile).at("BestScore"), "integer:5");
        EXPECT_TRUE(TakeLog().empty());
    }
}

TEST_F(StoreTest, WhenNoFileCanBeUsedTheStoreKeepsItsValuesInMemoryAndTouchesNothing) {
    struct Unusable {
        const char* what;
        fs::path (*make)(const fs::path& folder);
    };
    const Unusable cases[] = {
        // Creating a file under a regular file fails with ENOTDIR, for root too.
        {"the folder is a file",
         [](const fs::path& folder) {
             WriteBytes(folder / "data", "not a folder");
             return folder / "data" / "prefs.sqlite3";
         }},
        // The aside name is longer than a file name may be (ENAMETOOLONG), so the rename fails for root too.
        {"a broken file that cannot be renamed",
         [](const fs::path& folder) {
             // 240 characters fit the usual limit of 255 for a file name, but ".corrupt-" and a
             // 15-character time add 24, which makes 264.
             const fs::path file = folder / std::string(240, 'p');
             WriteBytes(file, kGarbage);
             return file;
         }},
    };
    for (const Unusable& unusable : cases) {
        SCOPED_TRACE(unusable.what);
        const fs::path caseFolder = folder / unusable.what;
        fs::create_directory(caseFolder);
        const fs::path path = unusable.make(caseFolder);
        // Taken before the store opens and compared at the end, so the store may neither change
        // the files nor leave any of its own behind.
        const Rows before = FolderContents(caseFolder);

        KeyValueStore store(path);
        std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(Mentions(log[0], path)) << log[0];
        EXPECT_NE(log[0].find("keeping progress in memory only"), std::string::npos) << log[0];
        EXPECT_FALSE(store.SavesToFile());

        store.SetInt("CoinNumber", 520);
        store.SetString("PlayerHaveState", "100001");
        EXPECT_EQ(store.GetInt("CoinNumber"), 520);
        EXPECT_EQ(store.GetString("PlayerHaveState"), "100001");
        EXPECT_TRUE(TakeLog().empty());
        EXPECT_EQ(FolderContents(caseFolder), before);
    }
}

TEST_F(StoreTest, TheAsideNameCarriesTheTimeAndANumberWhileTaken) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and the name reads
    // 20240305.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    const fs::path first = folder / "prefs.sqlite3.corrupt-20240305-140709";
    EXPECT_EQ(engine::AsidePath(file, time), first);
    // Once a file has the plain name, the next free number is added: "-1", then "-2" when that is
    // taken as well. An earlier aside file is thus never replaced.
    WriteBytes(first, "taken");
    EXPECT_EQ(engine::AsidePath(file, time), first.string() + "-1");
    WriteBytes(first.string() + "-1", "taken");
    EXPECT_EQ(engine::AsidePath(file, time), first.string() + "-2");
}

// Checked reads and what the file shows

bool IsSwitch(int value) {
    // The check given to GetCheckedInt in the next test: a number is accepted only if it is 0 or
    // 1.
    return value == 0 || value == 1;
}

TEST_F(StoreTest, ACheckedReadTakesAValueOfTheWrongKindAsAbsentWithOneLogLine) {
    struct Case {
        const char* what;
        std::optional<KeyValueStore::Value> stored;
        // What a read returns for a number that fails the check. Without it the fallback 1 is
        // returned, so 7 reads as 1, while -100 with 0 given here reads as 0.
        std::optional<int> refusedNumber;
        int expected;
        const char* logged; // the value as the log line names it, or nothing
    };
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, 1, nullptr},
        {"accepted", 0, std::nullopt, 0, nullptr},
        {"a text", std::string("abc"), std::nullopt, 1, "'abc'"},
        {"digits as a text", std::string("0"), std::nullopt, 1, "'0'"},
        {"out of range", 7, std::nullopt, 1, "7"},
        {"out of range, read as given", -100, 0, 0, "-100"},
        {"bytes that are not UTF-8", std::string("\xff\xfe"), std::nullopt, 1, "'\\xff\\xfe'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore store = KeyValueStore::InMemory();
        if (c.stored) {
            if (const int* number = std::get_if<int>(&*c.stored)) {
                store.SetInt("MusicIsOpen", *number);
            } else {
                store.SetString("MusicIsOpen", std::get<std::string>(*c.stored));
            }
        }
        // The fallback is 1 and the accepted case stores 0, so a value that was really read cannot
        // be mistaken for the fallback.
        const auto read = [&] { return store.GetCheckedInt("MusicIsOpen", 1, IsSwitch, c.refusedNumber); };
        // Reads twice on purpose: the result must repeat, but the log line must not.
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(read(), c.expected);
        const std::vector<std::string> log = TakeLog();
        if (c.logged == nullptr) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        ASSERT_EQ(log.size(), 1u) << "once, however often it is read";
        EXPECT_NE(log[0].find("\"MusicIsOpen\" holds " + std::string(c.logged)), std::string::npos) << log[0];
        EXPECT_EQ(store.AllEntries().at("MusicIsOpen"), *c.stored) << "nothing is rewritten";

        // Another number the check refuses. The earlier line was about the old value, so the same
        // key is logged once more after this write.
        store.SetInt("MusicIsOpen", 5);
        EXPECT_EQ(read(), c.refusedNumber.value_or(1));
        EXPECT_EQ(TakeLog().size(), 1u) << "a value written since is a new finding";
    }
}

TEST_F(StoreTest, TheFileShowsWhatALaunchWouldReadNotWhatIsInMemory) {
    MakeDatabase(file, std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('CoinNumber', 700), "
                                                  "('huge', 4294967296), ('ratio', 1.5), ('raw', x'00ff')");
    KeyValueStore store(file);
    {
        FullDisk full;
        // Fails and stays pending: memory says 900, the file 700. FileContents below must show 700
        // and must not write the pending value out.
        store.SetInt("CoinNumber", 900);
    }
    // Kinds that the store itself leaves out are shown here: the large integer, the real number,
    // and the blob written as hex text.
    const KeyValueStore::FileEntries expected = {{"CoinNumber", std::int64_t{700}},
                                                 {"huge", std::int64_t{4294967296}},
                                                 {"ratio", 1.5},
                                                 {"raw", std::string("X'00FF'")}};
    EXPECT_EQ(store.FileContents(), expected);
    EXPECT_EQ(store.GetInt("CoinNumber"), 900);
    // A store without a file gives an empty list of entries, not an absent one.
    EXPECT_EQ(KeyValueStore::InMemory().FileContents(), KeyValueStore::FileEntries{});
}

TEST_F(StoreTest, KeysAndTextsThatAreNotUtf8AreKeptAsTheyAre) {
    // Neither \xe9 before a space nor \xc0\x80 is valid UTF-8, so converting or checking the text
    // on the way would change or refuse it.
    const std::string bytes = "caf\xe9 \xc0\x80";
    KeyValueStore(file).SetString(bytes, bytes);
    const KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString(bytes), bytes);
    EXPECT_EQ(reopened.FileContents()->at(bytes), KeyValueStore::FileValue(bytes));
}

// Files that are not what they seem

// Each is refused with one line before SQLite sees the path: nothing is waited on, nothing outside the
// folder is opened, created or changed, and the game plays on in memory.
TEST_F(StoreTest, AStoreFileThatIsNotARegularFileIsRefusedAndNothingIsOpenedThroughIt) {
    enum class Make { Pipe, LinkToMissing, LinkToEmptyFile, LinkToDevNull, Folder };
    struct Case {
        const char* what;
        const char* suffix; // which of the store's files
        Make make;
    };
    const fs::path outside = folder / "outside";
    fs::create_directory(outside);
    WriteBytes(outside / "empty", "");
    // SQLite puts a journal beside the file a link leads to, which here would be in /dev. The
    // state is noted first, as the machine may already have such a file.
    const bool devNullJournalBefore = fs::exists("/dev/null-journal");
    for (const Case c :
         {Case{"a pipe as the store", "", Make::Pipe}, Case{"a pipe as its journal", "-journal", Make::Pipe},
          Case{"a pipe as its log", "-wal", Make::Pipe}, Case{"a pipe as its index", "-shm", Make::Pipe},
          Case{"a link to a missing file", "", Make::LinkToMissing},
          Case{"a link to an empty file", "", Make::LinkToEmptyFile},
          Case{"a link to /dev/null", "", Make::LinkToDevNull},
          Case{"a link as its log", "-wal", Make::LinkToEmptyFile},
          Case{"a folder as the store", "", Make::Folder}}) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / "data";
        // Every case starts with an empty folder. The store of the case before was closed at the
        // end of its round.
        fs::remove_all(data);
        fs::create_directory(data);
        const fs::path odd = data / (std::string("prefs.sqlite3") + c.suffix);
        switch (c.make) {
        case Make::Pipe:
            // Opening a pipe for reading blocks until someone opens it for writing, so a store
            // that opened it could hang here for good.
            ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
            break;
        case Make::LinkToMissing:
            fs::create_symlink(outside / "missing", odd);
            break;
        case Make::LinkToEmptyFile:
            fs::create_symlink(outside / "empty", odd);
            break;
        case Make::LinkToDevNull:
            fs::create_symlink("/dev/null", odd);
            break;
        case Make::Folder:
            fs::create_directory(odd);
            break;
        }
        KeyValueStore store(data / "prefs.sqlite3");
        store.SetInt("CoinNumber", 510);
        EXPECT_EQ(store.GetInt("CoinNumber"), 510);
        EXPECT_FALSE(store.SavesToFile());
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        // The line must name the odd file itself, for instance the one ending in "-wal", and not
        // just the store it belongs to.
        EXPECT_TRUE(Mentions(log[0], odd)) << log[0];
        EXPECT_NE(log[0].find("not a store file; keeping progress in memory only"), std::string::npos)
            << log[0];
        // Shows that no link was followed: "empty" still has no bytes, and "missing" was not
        // created.
        EXPECT_EQ(FolderContents(outside), (Rows{{"empty", ""}}));
        EXPECT_EQ(fs::exists("/dev/null-journal"), devNullJournalBefore);
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{odd.filename().string()}) << "nothing created beside it";
    }
}

// Rows the game does not know are never read, so no size of them costs anything; a value too big for a key
// it knows is logged by its kind and size, not quoted.
TEST_F(StoreTest, OnlyTheGivenKeysAreReadAndAnOversizedValueIsLoggedInAFewWords) {
    // 8 * 1048576 = 8388608 bytes, large enough that quoting the value in a log line would be
    // plain to see.
    constexpr int kBlobBytes = 8 << 20;
    MakeDatabase(file, std::string(kPrefsTable) +
                           "; INSERT INTO prefs VALUES ('CoinNumber', 700), ('junk', zeroblob(" +
                           std::to_string(kBlobBytes) +
                           ")), ('PlayerHaveState', printf('%.5000c', '1')), "
                           "('BestScore', 1.5), ('SignDataPrefs', '2026-05-01 09:00:00')");
    {
        const KeyValueStore store(
            file, KeyValueStore::KeyList{"CoinNumber", "PlayerHaveState", "BestScore", "SignDataPrefs"});
        EXPECT_EQ(store.AllEntries(),
                  (KeyValueStore::Entries{{"CoinNumber", 700}, {"SignDataPrefs", "2026-05-01 09:00:00"}}));
        const std::vector<std::string> log = TakeLog();
        // One line for the long text and one for the real number. The junk row is not among the
        // given keys, so it gets none.
        ASSERT_EQ(log.size(), 2u);
        for (const std::string& line : log) {
            EXPECT_EQ(line.find("junk"), std::string::npos) << line;
            EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
        }
        EXPECT_NE(log[0].find("its value a text of 5000 bytes is neither"), std::string::npos) << log[0];
        EXPECT_NE(log[1].find("its value 1.5 is neither"), std::string::npos) << log[1];
        // The list of keys limits what is loaded, not what is shown: junk appears here too, but
        // cut short, as its full hex form would take over 16 million characters.
        const std::optional<KeyValueStore::FileEntries> shown = store.FileContents();
        ASSERT_TRUE(shown.has_value());
        const std::string& junk = std::get<std::string>(shown->at("junk"));
        EXPECT_LT(junk.size(), 10000u) << "the report shows the start of it";
        EXPECT_EQ(junk.substr(0, 6), "X'0000");
    }
    // Opened without a list, so junk is read and refused as well, which makes three lines. The
    // first store is closed by now; otherwise a line about the folder being in use would be added.
    const KeyValueStore everything(file);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("\"junk\""), std::string::npos) << log[0].substr(0, 300);
    EXPECT_NE(log[0].find("a blob of " + std::to_string(kBlobBytes) + " bytes"), std::string::npos)
        << log[0].substr(0, 300);
    EXPECT_LT(log[0].size(), 300u);
    EXPECT_EQ(Query(OpenDirectly(file).get(), "SELECT key, length(value) FROM prefs WHERE key = 'junk'"),
              (Rows{{"junk", std::to_string(kBlobBytes)}}))
        << "left in the file";
}

// SQLite refuses paths past 512 bytes with only "unable to open database file": the log says what is wrong.
TEST_F(StoreTest, AFolderWhosePathIsTooLongForSQLiteIsSaidToBe) {
    // Links are resolved first, so that the length counted here is that of the path SQLite ends up
    // with.
    const fs::path base = fs::canonical(folder);
    // The longest path SQLite opens, and one byte more.
    for (const std::size_t length : {std::size_t{504}, std::size_t{505}}) {
        SCOPED_TRACE(length);
        fs::path deep = base / std::to_string(length);
        const std::string name = "/prefs.sqlite3";
        while (deep.string().size() + name.size() < length) {
            // Fills up with folder names of at most 200 characters, under the usual limit of 255,
            // leaving 1 for the slash. From a 40-byte path towards 504, with 14 for the file name:
            // 449 are left, so 200 are added (241 in all), then 200 (442), then 47 (490), and 490
            // + 14 = 504.
            const std::size_t left = length - deep.string().size() - name.size() - 1;
            deep /= std::string(std::min<std::size_t>(left, 200), 'd');
        }
        fs::create_directories(deep);
        const fs::path deepFile = deep / "prefs.sqlite3";
        // One byte off would test the wrong side of the limit, so the length is checked before the
        // store opens.
        ASSERT_EQ(deepFile.string().size(), length);
        KeyValueStore store(deepFile);
        store.SetInt("CoinNumber", 1);
        const std::vector<std::string> log = TakeLog();
        if (length == 504) {
            EXPECT_TRUE(store.SavesToFile());
            EXPECT_TRUE(log.empty());
            continue;
        }
        EXPECT_FALSE(store.SavesToFile());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(
            log[0].find(
                "its path is 505 bytes long, and SQLite takes at most 504; keeping progress in memory only"),
            std::string::npos)
            << log[0];
    }
}

} // namespace
