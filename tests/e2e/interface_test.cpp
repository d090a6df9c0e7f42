// The interface around a run, played through the real binary: the first-game prompt and the guide, pause and
// continue, focus loss and Escape, the game over with its stored coins and best score, restart and home, and
// autoplay sessions.

#include "Run.h"

#include <algorithm>
#include <gtest/gtest.h>

using e2e::RunSkyhop;
using e2e::Shows;
using e2e::TempDir;
using nlohmann::json;

namespace {

// The script's start: the start button, then the first-game prompt showing over the paused run.
const std::string kStart = "at 0.2 tap Btn_StartGame\n";
const std::string kDecline = kStart + "at 1.5 tap Btn_GuideNo\n";
const std::string kAccept = kStart + "at 1.5 tap Btn_GuideYes\n";

// Long enough for the hero of FallingConfig to have fallen and the game-over and coin windows to show.
constexpr double kOverBy = 45;
// A seed whose fall first collects coins (both stored sums are then more than their defaults).
const std::string kFallingSeed = "1";

// One script line; At(45, "quit") gives "at 45.000000 quit". The game refuses a time earlier than
// the line before, so lines must be joined in rising order.
std::string At(double seconds, const std::string& command) {
    return "at " + std::to_string(seconds) + " " + command + "\n";
}

// Each test gets its own temporary folder, and so starts as a first launch with an empty store.
// Several runs within one test share that store, which is why a second run no longer sees the
// prompt unless the data folder is removed.
class InterfaceRun : public ::testing::Test {
protected:
    // Writes the script over any earlier one and plays it, with store, report and log all kept in
    // the test's folder. The extra arguments come last. A script needs its own quit, or an --until
    // among the extras, unless it is meant to fail.
    e2e::RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        e2e::WriteFile(dir / "script.txt", script);
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      (dir / "data").string(),
                                      "--report",
                                      (dir / "report.json").string(),
                                      "--script",
                                      (dir / "script.txt").string(),
                                      "--log",
                                      (dir / "log.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSkyhop(args);
    }
    // Reads what the latest run wrote, so it is called after the exit code has been asserted.
    json Report() const { return e2e::ReadJson(dir / "report.json"); }

    // The shipped set-up with a weak hero, platforms stacked close that drop after one bounce, and no flight,
    // so every run ends soon by itself.
    struct Fall {
        // Becomes the JumpForce of every hero, while the two gaps become the range
        // Oncejump_BornPosMin to Oncejump_BornPosMax.
        double jumpForce;
        double gapMin;
        double gapMax;
    };
    // The hero bounces up the stack of platforms at its feet, collecting coins, and falls.
    static constexpr Fall kBounceAndFall{10, 0.05, 0.1};
    // The start jump falls short of the lowest platform, however the hero is steered.
    static constexpr Fall kFallShort{7.75, 0.005, 0.01};

    // Edits a copy of the shipped configuration and returns the arguments that select it, ready to
    // pass to Run. Call it once per test: the copy does not overwrite, so a second call throws on
    // the files already there.
    std::vector<std::string> FallingConfig(const Fall& fall = kBounceAndFall) const {
        const std::filesystem::path config = dir / "config";
        std::filesystem::copy(SKYHOP_BUILD_ASSETS "/config", config);
        json tiles = e2e::ReadJson(config / "tile_data.json");
        for (auto& [field, value] : tiles.items()) {
            // This clears Oncejump_Weights as well, so its weight of 10 has to be set after the
            // loop; the other way round no kind of platform would have any weight.
            if (field.ends_with("_Weights")) value = 0;
        }
        tiles["Oncejump_Weights"] = 10;
        tiles["Oncejump_BornPosMin"] = fall.gapMin;
        tiles["Oncejump_BornPosMax"] = fall.gapMax;
        e2e::WriteFile(config / "tile_data.json", tiles.dump());
        json heroes = e2e::ReadJson(config / "heroes.json");
        // Every hero is changed, so the result does not hang on which one is selected. update
        // replaces these three fields and leaves the rest of the hero as shipped.
        for (auto& [name, hero] : heroes.items())
            hero.update({{"Gravity", 2.5}, {"JumpForce", fall.jumpForce}, {"CoinProbability", 100}});
        e2e::WriteFile(config / "heroes.json", heroes.dump());
        json game = e2e::ReadJson(config / "game.json");
        // A hat or a rocket would lift the hero and could push the game over past kOverBy.
        game["hatSpawnProbability"] = 0;
        game["rocketSpawnProbability"] = 0;
        e2e::WriteFile(config / "game.json", game.dump());
        // The seed goes with the configuration because the tests rely on one known fall: over by
        // 45 s, with coins collected on the way.
        return {"--config", config.string(), "--seed", kFallingSeed};
    }

    TempDir dir;
};

// The prompt is left unanswered until the quit at 2 s, so the stored FirstGame does not depend on
// either answer.
TEST_F(InterfaceRun, FirstRunPausesWithThePromptAndStoresFirstGame) {
    const auto result = Run(kStart + "at 2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["state"], "Pause");
    EXPECT_TRUE(Shows(report, "OpenGuideWindow")) << report["visible_windows"];
    EXPECT_TRUE(Shows(report, "GameWindow"));
    EXPECT_FALSE(Shows(report, "MoveTipsWindow")) << "no control hint before the prompt is answered";
    EXPECT_FALSE(Shows(report, "StartWindow"));
    EXPECT_EQ(report["store"]["FirstGame"], 1);
}

struct Session {
    const char* name;
    std::string script; // after which the report is read
    const char* state;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

// InterfaceRun already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Sessions : public InterfaceRun, public ::testing::WithParamInterface<Session> {};

TEST_P(Sessions, EndInTheirStateWithTheirWindows) {
    const Session& s = GetParam();
    // One quit serves all the cases, so their own commands have to come before 4 s. It cannot move
    // much later either: the hint that starts after the answer at 1.5 s plays for only 2.5 s, and
    // two cases expect to see it.
    const auto result = Run(s.script + "at 4 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["state"], s.state);
    // Windows in neither list are not checked, so a case names only those that tell its state from
    // its neighbours'.
    for (const std::string& window : s.shown)
        EXPECT_TRUE(Shows(report, window)) << window << " in " << report["visible_windows"];
    for (const std::string& window : s.hidden)
        EXPECT_FALSE(Shows(report, window)) << window << " in " << report["visible_windows"];
}

// The button, the loss of focus and Escape must all lead to the same pause panel. Escape works
// both ways: the press at 2.5 s pauses, the one at 3 s continues. An empty hidden list makes no
// check.
INSTANTIATE_TEST_SUITE_P(
    Interface, Sessions,
    ::testing::Values(
        Session{"DecliningResumesWithTheHint",
                kDecline,
                "Game",
                {"GameWindow", "MoveTipsWindow"},
                {"OpenGuideWindow", "GuideWindow", "PauseWindow"}},
        Session{"AcceptingOpensTheGuideStillPaused",
                kAccept,
                "Pause",
                {"GuideWindow"},
                {"OpenGuideWindow", "MoveTipsWindow"}},
        Session{"ClosingTheGuideResumesWithTheHint",
                kAccept + "at 2.5 tap GuideWindow/Btn_CloseSelf\n",
                "Game",
                {"GameWindow", "MoveTipsWindow"},
                {"GuideWindow", "OpenGuideWindow"}},
        Session{"PauseButtonPauses", kDecline + "at 2.5 tap Btn_PauseGame\n", "Pause", {"PauseWindow"}, {}},
        Session{"ContinueResumes",
                kDecline + "at 2.5 tap Btn_PauseGame\nat 3 tap Btn_ContinueGame\n",
                "Game",
                {"GameWindow"},
                {"PauseWindow"}},
        Session{"FocusLossPauses", kDecline + "at 2.5 focus lost\n", "Pause", {"PauseWindow"}, {}},
        Session{"EscapePauses", kDecline + "at 2.5 key down escape\n", "Pause", {"PauseWindow"}, {}},
        Session{"EscapeOnThePausePanelContinues",
                kDecline + "at 2.5 key down escape\nat 3 key down escape\n",
                "Game",
                {"GameWindow"},
                {"PauseWindow"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hint plays its 2.5 s clip once the prompt is declined, and then shows nothing: it leaves the list.
TEST_F(InterfaceRun, TheHintLeavesTheVisibleWindowsOnceItsClipHasPlayed) {
    // Declined at 1.5 s, the clip is over at about 4 s, which leaves 1.5 s to spare. The state is
    // checked as well, to show that the hint left while the run went on.
    const auto result = Run(kDecline + "at 5.5 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["state"], "Game");
    EXPECT_TRUE(Shows(report, "GameWindow")) << report["visible_windows"];
    EXPECT_FALSE(Shows(report, "MoveTipsWindow")) << report["visible_windows"];
}

TEST_F(InterfaceRun, GuideOpensOnItsFirstOfFivePages) {
    // The left button hides on the first page, the right one on the fifth: four steps right, no fifth.
    auto result = Run(kAccept + "at 2 tap GuideWindow/Btn_Left\n");
    // Code 3 is a script that was read but failed while playing, unlike the 2 of one refused at
    // the start. The failing tap ends the run, so no quit is needed.
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("script.txt:3: tap: no visible object named 'GuideWindow/Btn_Left'"),
              std::string::npos)
        << result.output;

    std::filesystem::remove_all(dir / "data"); // a first launch again, for the prompt
    std::string script = kAccept;
    for (int step = 0; step < 5; ++step)
        script += At(2 + 0.2 * step, "tap GuideWindow/Btn_Right");
    result = Run(script);
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("script.txt:7: tap: no visible object named 'GuideWindow/Btn_Right'"),
              std::string::npos)
        << "the fifth step right fails: " << result.output;
}

TEST_F(InterfaceRun, GameOverStoresTheCoinsAndTheBestScoreAndShowsThem) {
    const auto result = Run(kDecline + At(kOverBy, "quit"), FallingConfig());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    ASSERT_EQ(report["state"], "Over");
    EXPECT_TRUE(Shows(report, "OverWindow")) << report["visible_windows"];
    EXPECT_TRUE(Shows(report, "CoinWindow"));
    EXPECT_FALSE(report["hero"]["alive"].get<bool>());
    const int runCoins = report["run_coins"];
    const int score = report["score"];
    EXPECT_GT(runCoins, 0) << "this seed's fall collects coins";
    // 500 is the balance a new store starts with. The stored number and the one the game holds are
    // checked apart, so that a balance added but not saved, or saved but not shown, is caught.
    EXPECT_EQ(report["store"]["CoinNumber"], 500 + runCoins);
    EXPECT_EQ(report["coins"], 500 + runCoins);
    // The first run on a new store has no earlier best to beat, so its score must be the best
    // score.
    EXPECT_EQ(report["store"]["BestScore"], score);
    EXPECT_EQ(report["best"], score);
}

TEST_F(InterfaceRun, RestartStartsARunWithoutThePrompt) {
    // The quit follows the restart by only 2 s: long enough for the new run to begin, but before
    // the hint's 2.5 s clip ends and while the score is still 0. A longer wait would break those
    // checks.
    const auto result =
        Run(kDecline + At(kOverBy, "tap Btn_RestartGame") + At(kOverBy + 2, "quit"), FallingConfig());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["state"], "Game");
    EXPECT_TRUE(Shows(report, "GameWindow"));
    EXPECT_TRUE(Shows(report, "MoveTipsWindow")) << "a later run shows the control hint";
    EXPECT_FALSE(Shows(report, "OpenGuideWindow"));
    EXPECT_FALSE(Shows(report, "OverWindow"));
    EXPECT_EQ(report["score"], 0) << "a new run's score";
}

TEST_F(InterfaceRun, HomeShowsTheStartScreenWithTheGuideButtonAndKeepsCountingRuns) {
    // At 45 s home, at 46 s the guide, at 47 s its close button, at 48 s a new run, at 50 s the
    // end. The guide has to be closed before the start button is tapped.
    const std::string script = kDecline + At(kOverBy, "tap Btn_ReturnHome") +
                               At(kOverBy + 1, "tap Btn_OpenGuide") +
                               At(kOverBy + 2, "tap GuideWindow/Btn_CloseSelf") +
                               At(kOverBy + 3, "tap Btn_StartGame") + At(kOverBy + 5, "quit");
    const auto result = Run(script, FallingConfig());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["runs"], 2) << "one run before home and one after";
    // With the prompt open the state would be Pause, as on a first launch.
    EXPECT_EQ(report["state"], "Game") << "no prompt on the run after home";
    EXPECT_FALSE(Shows(report, "OpenGuideWindow"));
    // By the time of the report the guide is long gone, so the log is the evidence that it closed.
    // This script declines the prompt, so the line can only come from the guide opened on the
    // start screen.
    EXPECT_NE(e2e::ReadFile(dir / "log.txt").find("引导界面关闭"), std::string::npos)
        << "the guide opened from the start screen closes with its animation";
}

TEST_F(InterfaceRun, HomeOpensTheStartScreen) {
    const auto result =
        Run(kDecline + At(kOverBy, "tap Btn_ReturnHome") + At(kOverBy + 1, "quit"), FallingConfig());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["runs"], 1);
    // The start screen reports Game too, so the state alone does not tell it from a run; the
    // windows below do, together with a run count that stays at 1.
    EXPECT_EQ(report["state"], "Game");
    EXPECT_TRUE(Shows(report, "StartWindow")) << report["visible_windows"];
    EXPECT_TRUE(Shows(report, "CoinWindow"));
    EXPECT_FALSE(Shows(report, "OverWindow"));
    EXPECT_FALSE(Shows(report, "GameWindow"));
    EXPECT_EQ(report["coins"], report["store"]["CoinNumber"]) << "the balance read back from the store";
}

TEST_F(InterfaceRun, AutoplayPlaysSessionAfterSession) {
    // The hero that falls short keeps each run brief enough for three of them to start within 20
    // s.
    std::vector<std::string> args = FallingConfig(kFallShort);
    args.insert(args.end(), {"--autoplay", "--until", "20"});
    // The script is empty because autoplay does the tapping; --until ends the session in place of
    // a quit.
    const auto result = Run("", args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_GE(report["runs"].get<int>(), 3) << "it declines the prompt and restarts after each game over";
    EXPECT_EQ(report["store"]["FirstGame"], 1);
    // Only the presence of a best score is checked, not its value, since these runs are made to
    // end almost at once.
    EXPECT_TRUE(report["store"].contains("BestScore")) << "a run ended";
}

} // namespace
