/*
 * End-to-end tests of the game itself, each a fresh process with an empty data folder, so each
 * starts as a first launch. The tests steer it by script, by autoplay or by a damaged config, then
 * read the JSON report it writes on leaving.
 */
#include "Run.h"

#include <gtest/gtest.h>

using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--report",
                                  (dir / "report.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(GameRun, OpensOnTheStartButtonWithTheStoredBalance) {
    TempDir dir;
    const auto result = RunSkyhop(Headless(dir, {"--until", "0.2"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto report = e2e::ReadJson(dir / "report.json");
    EXPECT_EQ(report["runs"], 0);
    EXPECT_EQ(report["coins"], 500) << "a first launch holds 500 coins";
    EXPECT_FALSE(report["hero"]["alive"].get<bool>()) << "no hero in play before the start";
}

TEST(GameRun, ScriptedTapOnStartBeginsARun) {
    // The taps depend on timing: a tap on an object that isn't visible ends the run with an error,
    // so the prompt must be up by second 1.
    TempDir dir;
    // The first run pauses with the guide prompt; declining it lets the run go on.
    e2e::WriteFile(dir / "start.txt", "at 0.2 tap Btn_StartGame\nat 1 tap Btn_GuideNo\nat 3 quit\n");
    const auto result = RunSkyhop(Headless(dir, {"--script", (dir / "start.txt").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto report = e2e::ReadJson(dir / "report.json");
    EXPECT_EQ(report["runs"], 1);
    EXPECT_EQ(report["state"], "Game");
    EXPECT_TRUE(report["hero"]["alive"].get<bool>());
    EXPECT_GT(report["camera_y"].get<double>(), 0) << "the camera followed the hero up";
}

TEST(GameRun, AutoplayPressesStartAndClimbs) {
    TempDir dir;
    const auto result = RunSkyhop(Headless(dir, {"--autoplay", "--seed", "3", "--until", "20"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto report = e2e::ReadJson(dir / "report.json");
    // Exactly one run also means that autoplay did not have to start again within the twenty
    // seconds.
    EXPECT_EQ(report["runs"], 1);
    EXPECT_GT(report["score"].get<int>(), 30) << "twenty seconds of climbing";
}

TEST(GameRun, BrokenConfigStopsBeforeTheFirstFrameNamingFileAndField) {
    TempDir dir;
    std::filesystem::copy(SKYHOP_BUILD_ASSETS "/config", dir / "config");
    std::string tiles = e2e::ReadFile(dir / "config" / "tile_data.json");
    // The quotes are part of the search, so a longer key that merely contains this name is not
    // hit.
    const auto at = tiles.find("\"normal_Weights\"");
    // Fails clearly if the shipped config no longer has the key; replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    tiles.replace(at, std::string("\"normal_Weights\"").size(), "\"normal_Weight\"");
    e2e::WriteFile(dir / "config" / "tile_data.json", tiles);
    const auto result = RunSkyhop(Headless(dir, {"--until", "1", "--config", (dir / "config").string()}));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("tile_data.json"), std::string::npos) << result.output;
    // The damaged file holds normal_Weight without the s at this place, so the message has to name
    // the field that was expected, not the one found.
    EXPECT_NE(result.output.find("normal_Weights"), std::string::npos) << result.output;
    // The report comes at the end of a run, so its absence shows that none took place.
    EXPECT_FALSE(std::filesystem::exists(dir / "report.json"));
}

} // namespace
