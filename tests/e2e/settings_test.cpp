// The settings window and the developer panel, played through the real binary: what a player switches is
// stored and shown again after a relaunch; the panel opens with the access code, gives its gift once and
// deletes everything.

#include "Run.h"

#include <algorithm>
#include <gtest/gtest.h>

using e2e::RunSkyhop;
using e2e::Shows;
using e2e::TempDir;
using nlohmann::json;

namespace {

// Plays the settings window and the panel behind it by script, then checks the stored values, the
// visible windows, the log and pixels of a screenshot. Launches within one test share a data
// folder, so what one stores is the starting state of the next and their order matters. The script
// pieces are joined as text: each ends with a newline, and their times must keep rising, with the
// gate opened at 1 second before anything is tapped in it.
const std::string kOpenSettings = "at 0.2 tap Btn_OpenSettingWindow\n";
const std::string kOpenGate = kOpenSettings + "at 1 tap Btn_OpenDevoloperInterface\n";

// Green must lead both other channels by more than 40: (60, 200, 90) passes, while a pale (200,
// 230, 200) does not.
bool IsGreen(const e2e::Rgb& c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
// The channels must lie less than 40 apart, and the limits on red then keep out near-white and
// near-black: (180, 185, 190) passes, (240, 240, 240) does not.
bool IsGrey(const e2e::Rgb& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40 && c.r > 120 && c.r < 230;
}

class SettingsRun : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::string& script) {
        e2e::WriteFile(dir / "script.txt", script);
        return RunSkyhop({"--headless", "--data-dir", (dir / "data").string(), "--report",
                          (dir / "report.json").string(), "--script", (dir / "script.txt").string(), "--log",
                          (dir / "log.txt").string()});
    }
    json Report() const { return e2e::ReadJson(dir / "report.json"); }
    std::string Log() const { return e2e::ReadFile(dir / "log.txt"); }
    // Reads the code from the built configuration, so the tests follow a changed code and hold no
    // copy of it.
    static std::string Code() {
        return e2e::ReadJson(SKYHOP_BUILD_ASSETS "/config/game.json")["TestUI"]["accessCode"];
    }

    TempDir dir;
};

TEST_F(SettingsRun, SwitchesModeAndSensitivitySurviveARelaunch) {
    auto result = Run(kOpenSettings + "at 1 tap Btn_SwitchMusic\n"
                                      "at 1.2 tap Btn_SwitchAudio\n"
                                      "at 1.4 tap SettingWindow/SlidingForce\n" // its middle: step 4 of 2..5
                                      "at 1.6 tap Btn_SwitchOperationMode_101\n"
                                      "at 2.2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json stored = Report()["store"];
    EXPECT_EQ(stored["MusicIsOpen"], 0);
    EXPECT_EQ(stored["AudioIsOpen"], 0);
    // The middle of 2..5 is 3.5, and the stored value is the whole step 4.
    EXPECT_EQ(stored["SliderForceValue"], 4);
    EXPECT_EQ(stored["OperationMode"], 101);
    EXPECT_TRUE(Shows(Report(), "SettingWindow"));

    // Changes nothing, so what the picture shows comes from the store the first launch left.
    result = Run(kOpenSettings + "at 1 screenshot " + (dir / "shot.png").string() + "\nat 1.1 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(Log().find("Slider 值为 4"), std::string::npos);
    const e2e::Picture shot(dir / "shot.png");
    // At 1080x1920 the window's middle is 60 pixels above the screen's; the switches sit 270 right of it, the
    // tilt card's ring on its left edge.
    EXPECT_TRUE(IsGrey(shot.At(810, 470))) << "the music switch is off";
    EXPECT_TRUE(IsGrey(shot.At(810, 595))) << "the sound switch is off";
    EXPECT_TRUE(IsGreen(shot.At(148, 1010))) << "the tilt choice is marked";
    // Checks the other card too, since a ring drawn on both would pass the line above.
    EXPECT_FALSE(IsGreen(shot.At(558, 1010))) << "the sliding choice is not";
}

TEST_F(SettingsRun, ThePanelOpensWithTheCodeGivesItsGiftOnceAndDeletesEverything) {
    // The tap on the field comes first, because text goes to the field that has the focus.
    const std::string unlock =
        "at 1.2 tap TestUI/pass\nat 1.4 text " + Code() + "\nat 1.6 tap Btn_DuiBiPassWord\n";
    auto result = Run(kOpenGate + unlock + "at 1.8 tap Btn_RewardCoin\nat 2 tap Btn_AddCoin\nat 2.4 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    json report = Report();
    EXPECT_TRUE(Shows(report, "TestUI"));
    EXPECT_TRUE(Shows(report, "TestUIObj"));
    // The start balance of 500, the gift of 500 and one Btn_AddCoin of 1688 make 2688.
    EXPECT_EQ(report["store"]["CoinNumber"], 500 + 500 + 1688);
    EXPECT_EQ(report["store"]["DevoloperInterfaceReward"], 1);
    EXPECT_EQ(Log().find(Code()), std::string::npos) << "the code is never logged";
    EXPECT_EQ(result.output.find(Code()), std::string::npos);

    result = Run(kOpenGate + "at 1.2 tap Btn_RewardCoin\n");
    EXPECT_EQ(result.exitCode, 3) << "the gift waits behind the code: " << result.output;
    // The right code is given this time, so what stops the tap is the gift taken in the first
    // launch and remembered in the store.
    result = Run(kOpenGate + unlock + "at 1.8 tap Btn_RewardCoin\n");
    EXPECT_EQ(result.exitCode, 3) << "the gift's button is gone: " << result.output;

    result = Run(kOpenGate + unlock + "at 1.8 tap Btn_DeleteAllKey\nat 2 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    report = Report();
    // The store is already empty while the running game still holds its 2688 coins, so the two are
    // checked apart.
    EXPECT_TRUE(report["store"].empty()) << report["store"];
    EXPECT_EQ(report["coins"], 2688) << "the balance in memory stays until the next change";

    // A new launch finds no stored balance and begins with 500 again.
    result = Run("at 0.5 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Report()["coins"], 500);
}

// A tap due in the frame that releases the one before still counts: it is pressed a frame later.
TEST_F(SettingsRun, TapsOneFrameApartBothCount) {
    const std::string unlock =
        "at 1.2 tap TestUI/pass\nat 1.4 text " + Code() + "\nat 1.6 tap Btn_DuiBiPassWord\n";
    // The last two taps are due at the same moment, so they have to be pressed one after the
    // other. Three additions give 500 + 5064 = 5564; a lost tap would leave 1688 less.
    const auto result =
        Run(kOpenGate + unlock +
            "at 1.8 tap Btn_AddCoin\nat 1.81 tap Btn_AddCoin\nat 1.81 tap Btn_AddCoin\n" + "at 2.4 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Report()["store"]["CoinNumber"], 500 + 3 * 1688);
}

TEST_F(SettingsRun, EnterConfirmsTheCodeAndEscapeClosesTheGate) {
    const std::string typed = "at 1.2 tap TestUI/pass\nat 1.4 text " + Code() + "\n";
    auto result = Run(kOpenGate + typed + "at 1.6 key down enter\nat 1.8 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Shows(Report(), "TestUIObj"));

    // Escape closes the gate alone: the settings window beneath it must still be shown.
    result = Run(kOpenGate + typed + "at 1.6 key down escape\nat 1.8 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(Shows(Report(), "TestUI"));
    EXPECT_TRUE(Shows(Report(), "SettingWindow"));
}

TEST_F(SettingsRun, AWrongCodeLeavesThePanelShut) {
    // The quotes keep the trailing space in the typed text, so a comparison that trims its input
    // would open the panel. A refused code is no script error, so the run still exits with 0.
    const auto result = Run(kOpenGate + "at 1.2 tap TestUI/pass\nat 1.4 text \"" + Code() +
                            " \"\nat 1.6 tap Btn_DuiBiPassWord\nat 1.8 quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Shows(Report(), "TestUI"));
    EXPECT_FALSE(Shows(Report(), "TestUIObj"));
}

} // namespace
