#include "Run.h"

#include <gtest/gtest.h>

using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct BadConfig {
    const char* name;
    const char* file;
    const char* from; // replaced in the shipped file
    const char* to;
    const char* where; // the message names the file, and the line where it stops being JSON
    const char* message;
};

class BadConfigs : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BadConfigs, StopBeforeTheFirstFrameNamingFileAndField) {
    const BadConfig& c = GetParam();
    TempDir dir;
    std::filesystem::copy(SKYHOP_BUILD_ASSETS "/config", dir / "config");
    std::string text = e2e::ReadFile(dir / "config" / c.file);
    const std::string from = c.from;
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), c.to);
    e2e::WriteFile(dir / "config" / c.file, text);
    const auto result = RunSkyhop(Headless(dir, {"--until", "1", "--config", (dir / "config").string()}));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(c.where), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Configs, BadConfigs,
    ::testing::Values(
        // A number beyond a double used to end the game with an uncaught exception (exit 134).
        BadConfig{"NumberBeyondADouble", "heroes.json", "\"MoveSpeed\": 11", "\"MoveSpeed\": 1e400",
                  "heroes.json:6:", "Penguin.MoveSpeed: the number 1e400 is out of range"},
        // The hints are built from their clips when the scene is, still before the first frame.
        BadConfig{"HintClipNamingNoPart", "hint_clips.json", "\"path\": \"Hand\"", "\"path\": \"Hnd\"",
                  "hint_clips.json: ", "[0].tracks[3].path: \"Hnd\" is no part of the Sliding hint"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadScript {
    const char* name;
    const char* script;
    const char* message;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// A time beyond reach used to keep the game running for ever, a NaN coordinate to make the hero's position
// NaN.
TEST_P(BadScripts, StopBeforeTheFirstFrameNamingTheLine) {
    TempDir dir;
    e2e::WriteFile(dir / "script.txt", GetParam().script);
    const auto result = RunSkyhop(Headless(dir, {"--script", (dir / "script.txt").string()}));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScripts,
    ::testing::Values(BadScript{"TimeBeyondReach", "at 1e300 quit\n", "script.txt:1: time must be from 0 to"},
                      BadScript{"InfiniteTime", "at 0 quit\nat inf quit\n",
                                "script.txt:2: time must be from 0 to"},
                      BadScript{"NanCoordinate", "at 0.5 pointer down nan 100\n",
                                "script.txt:1: x must be from 0 to 100000, not nan"},
                      BadScript{"TimeGoingBack", "at 2 quit\nat 1.5 quit\n",
                                "script.txt:2: time 1.5 is before the previous line's 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInput, ScriptStartingWithAByteOrderMarkRuns) {
    TempDir dir;
    e2e::WriteFile(dir / "script.txt", "\xEF\xBB\xBF# saved by an editor that marks UTF-8\nat 0.2 quit\n");
    const auto result = RunSkyhop(Headless(dir, {"--script", (dir / "script.txt").string()}));
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Ten thousand random presses, drags, keys and focus losses break none of the invariants checked every frame.
TEST(Monkey, TenThousandEventsBreakNothing) {
    TempDir dir;
    const auto result = RunSkyhop(
        Headless(dir, {"--monkey", "10000", "--seed", "3", "--report", (dir / "report.json").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.output.substr(
        result.output.size() > 4000 ? result.output.size() - 4000 : 0);
    const auto report = e2e::ReadJson(dir / "report.json");
    EXPECT_GT(report["runs"].get<int>(), 0) << "the monkey started runs";
    EXPECT_GE(report["coins"].get<int>(), 0);
}

TEST(Monkey, TakesNoScriptAndAtLeastOneEvent) {
    TempDir dir;
    e2e::WriteFile(dir / "script.txt", "at 1 quit\n");
    EXPECT_EQ(
        RunSkyhop(Headless(dir, {"--monkey", "10", "--script", (dir / "script.txt").string()})).exitCode, 2);
    EXPECT_EQ(RunSkyhop(Headless(dir, {"--monkey", "0"})).exitCode, 2);
}

} // namespace
