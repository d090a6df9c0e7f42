// The game on stores it cannot write, stores holding values of the wrong kind, and keys that are not UTF-8:
// the player's values are used, the report shows what the file holds, and nothing crashes.
#include "../support/ReadOnlyPath.h"
#include "Run.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using e2e::MakeStore;
using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

// The script and report sit beside the data folder, not in it, so a test can make data read-only
// or delete it and still steer the run and read its report.
class StoreRun : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::string& script) {
        e2e::WriteFile(dir / "script.txt", script);
        return RunSkyhop({"--headless", "--data-dir", data.string(), "--report",
                          (dir / "report.json").string(), "--script", (dir / "script.txt").string()});
    }
    nlohmann::json Report() const { return e2e::ReadJson(dir / "report.json"); }

    // Members are initialised in declaration order: data is built from dir and store from data, so
    // this order has to stay.
    TempDir dir;
    std::filesystem::path data = dir / "data";
    std::filesystem::path store = data / "prefs.sqlite3";
};

// The first run's prompt writes "FirstGame"; the file, which cannot take it, is what the report shows.
TEST_F(StoreRun, AReadOnlyFolderKeepsThePlayersProgressAndTheReportShowsTheFile) {
    // Rows are SQL value pairs, key first. The store has to be made before the next line, which
    // stops the folder from taking new files.
    MakeStore(store, "('CoinNumber', 1234), ('BestScore', 77)");
    const testing_support::ReadOnlyPath readOnly(data);
    // Root passes ordinary permission checks, so the folder may still take writes there and the
    // expectations below would prove nothing.
    if (!readOnly.Applied()) GTEST_SKIP() << "nothing here makes a folder refuse root's writes";
    const auto result = Run("at 0.2 tap Btn_StartGame\nat 1 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("progress will not be saved"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("corrupt"), std::string::npos) << result.output;
    const auto report = Report();
    EXPECT_EQ(report["coins"], 1234);
    EXPECT_EQ(report["best"], 77);
    // Compared as a whole object, so a "FirstGame" row that reached the file would fail here,
    // which checking the two values alone would miss.
    EXPECT_EQ(report["store"], nlohmann::json({{"CoinNumber", 1234}, {"BestScore", 77}}));
}

TEST_F(StoreRun, KeysAndTextsThatAreNotUtf8AreReportedEscaped) {
    // SQLite's cast to TEXT keeps the bytes as they are. A lone e9 or ff is not valid UTF-8 and
    // JSON text cannot carry it, so the report spells it as a backslash, an x and two hex digits.
    MakeStore(store, "(CAST(x'636166e9' AS TEXT), CAST(x'ff' AS TEXT)), ('PlayerHaveState', '100000')");
    const auto result = Run("at 0.2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto report = Report();
    EXPECT_EQ(report["store"]["caf\\xe9"], "\\xff");
    EXPECT_EQ(report["store"]["PlayerHaveState"], "100000");
}

TEST_F(StoreRun, ABalanceOfTheWrongKindPlaysAsAFreshOneAndStaysInTheFile) {
    MakeStore(store, "('CoinNumber', 'abc'), ('OperationMode', 999)");
    const auto result = Run("at 0.2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("\"CoinNumber\" holds 'abc'"), std::string::npos) << result.output;
    // A number is complained about too, so being numeric is not enough to be accepted. Text is
    // printed in quotes and a number without them.
    EXPECT_NE(result.output.find("\"OperationMode\" holds 999"), std::string::npos) << result.output;
    const auto report = Report();
    // 500 is the balance a fresh game starts with. The file still holding 'abc' shows that falling
    // back to it wrote nothing over the bad value.
    EXPECT_EQ(report["coins"], 500);
    EXPECT_EQ(report["store"]["CoinNumber"], "abc");
}

// Each would hang the game before its first frame or have it write outside the data folder: refused with one
// line, and the game plays on in memory.
TEST_F(StoreRun, AStoreThatIsAPipeOrALinkIsRefusedAndTheGamePlaysOnInMemory) {
    // Has to exist and be empty: creating a file through the dangling link would put "missing" in
    // here, which the last check of the loop would see.
    const std::filesystem::path outside = dir / "outside";
    std::filesystem::create_directories(outside);
    struct Case {
        const char* what;
        const char* name;
        bool pipe;
        std::filesystem::path target;
    };
    for (const Case& c : {Case{"a pipe", "prefs.sqlite3", true, {}},
                          Case{"a pipe as its journal", "prefs.sqlite3-journal", true, {}},
                          Case{"a link to nowhere", "prefs.sqlite3", false, outside / "missing"},
                          Case{"a link to /dev/null", "prefs.sqlite3", false, "/dev/null"}}) {
        SCOPED_TRACE(c.what);
        // Leaves the odd file as the one thing in the folder. remove_all deletes a symbolic link
        // itself and does not follow it, so /dev/null is not touched.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::filesystem::path odd = data / c.name;
        if (c.pipe) {
            ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(c.target, odd);
        }
        e2e::WriteFile(dir / "script.txt",
                       "at 0.2 tap Btn_OpenRewardWindow\nat 0.8 tap Btn_ReviceButtonBtn\nat 1 quit\n");
        // Opening a pipe can block for good, so the run goes through timeout: after 60 seconds it
        // is killed and the exit code is not 0, instead of the test hanging.
        const auto result =
            e2e::RunProgram("timeout", {"-s", "KILL", "60", SKYHOP_BINARY, "--headless", "--data-dir",
                                        data.string(), "--report", (dir / "report.json").string(), "--script",
                                        (dir / "script.txt").string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // The message must name the odd path itself, the journal's in the second case. The text
        // stops at "is a" because the kind differs between cases.
        EXPECT_NE(result.output.find(odd.string() + " is a"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("not a store file; keeping progress in memory only"), std::string::npos)
            << result.output;
        // The fresh balance of 500 plus a claim of 100.
        EXPECT_EQ(Report()["coins"], 600) << "the claim is played in memory";
        EXPECT_TRUE(std::filesystem::is_empty(outside));
    }
}

// A sprite-cache folder that links elsewhere is not used: nothing there is written or deleted.
TEST_F(StoreRun, ASpriteCacheThatLinksElsewhereIsLeftAlone) {
    const std::filesystem::path elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // A file that is there beforehand lets a deletion show as well as a write.
    e2e::WriteFile(elsewhere / "0123456789abcdef-100-64.rgba", "someone's file");
    std::filesystem::create_directories(data);
    std::filesystem::create_directory_symlink(elsewhere, data / "sprite-cache");
    const auto result = RunSkyhop({"--headless", "--data-dir", data.string(), "--until", "0.2",
                                   "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("sprite cache: " + (data / "sprite-cache").string() + " is a symbolic link"),
              std::string::npos)
        << result.output;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere))
        names.push_back(entry.path().filename().string());
    // Comparing the full list of names catches an added file and a removed one alike.
    EXPECT_EQ(names, std::vector<std::string>{"0123456789abcdef-100-64.rgba"});
}

} // namespace
