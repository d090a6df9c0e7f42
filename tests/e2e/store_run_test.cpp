// The game on stores it cannot write, stores holding values of the wrong kind, and keys that are not UTF-8:
// the player's values are used, the report shows what the file holds, and nothing crashes.
#include "../support/ReadOnlyPath.h"
#include "Run.h"

#include <gtest/gtest.h>
#include <string>

using e2e::MakeStore;
using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

class StoreRun : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::string& script) {
        e2e::WriteFile(dir / "script.txt", script);
        return RunSkyhop({"--headless", "--data-dir", data.string(), "--report",
                          (dir / "report.json").string(), "--script", (dir / "script.txt").string()});
    }
    nlohmann::json Report() const { return e2e::ReadJson(dir / "report.json"); }

    TempDir dir;
    std::filesystem::path data = dir / "data";
    std::filesystem::path store = data / "prefs.sqlite3";
};

// The first run's prompt writes "FirstGame"; the file, which cannot take it, is what the report shows.
TEST_F(StoreRun, AReadOnlyFolderKeepsThePlayersProgressAndTheReportShowsTheFile) {
    MakeStore(store, "('CoinNumber', 1234), ('BestScore', 77)");
    const testing_support::ReadOnlyPath readOnly(data);
    if (!readOnly.Applied()) GTEST_SKIP() << "nothing here makes a folder refuse root's writes";
    const auto result = Run("at 0.2 tap Btn_StartGame\nat 1 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("progress will not be saved"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("corrupt"), std::string::npos) << result.output;
    const auto report = Report();
    EXPECT_EQ(report["coins"], 1234);
    EXPECT_EQ(report["best"], 77);
    EXPECT_EQ(report["store"], nlohmann::json({{"CoinNumber", 1234}, {"BestScore", 77}}));
}

TEST_F(StoreRun, KeysAndTextsThatAreNotUtf8AreReportedEscaped) {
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
    EXPECT_NE(result.output.find("\"OperationMode\" holds 999"), std::string::npos) << result.output;
    const auto report = Report();
    EXPECT_EQ(report["coins"], 500);
    EXPECT_EQ(report["store"]["CoinNumber"], "abc");
}

} // namespace
