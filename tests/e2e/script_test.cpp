// Scripts in the game as the README describes them: its example, finding controls, the pointer as a mouse,
// a pause under autoplay, commands that cannot be carried out, and the report and screenshot at every exit.

#include "Run.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>

using e2e::RunSkyhop;
using nlohmann::json;

namespace {

// Runs short scripts in the real binary and judges them by the exit code, the printed output, the
// JSON report and the screenshot. Run writes the script and starts the game, and Report then reads
// the file that run left, so it describes the latest run and must come after it. Runs within one
// test share a data folder unless the test deletes it. A finished script gives 0, and a command
// that cannot be carried out gives 3. The last test starts the game through a shell script
// instead, because it has to signal the process while it runs.
const std::string kDecline = "at 0.2 tap Btn_StartGame\nat 1.5 tap Btn_GuideNo\n";

// Compares whole names, so "Window" would not match "PauseWindow". The report is const, and
// reading a missing key from a const json inserts nothing, so visible_windows must be present.
bool Shows(const json& report, const std::string& window) {
    const auto& shown = report["visible_windows"];
    return std::find(shown.begin(), shown.end(), window) != shown.end();
}

class ScriptRun : public ::testing::Test {
protected:
    // The script is always named script.txt, which is why the expected messages begin with
    // "script.txt:" and a line number. Extra options follow the complete default pairs.
    e2e::RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        e2e::WriteFile(dir / "script.txt", script);
        std::vector<std::string> args{"--headless", "--seed",   "5",
                                      "--data-dir", data(),     "--report",
                                      report(),     "--script", (dir / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSkyhop(args);
    }
    std::string data() const { return (dir / "data").string(); }
    std::string report() const { return (dir / "report.json").string(); }
    // Reads the file again at each call, so a test that needs several fields can keep the result.
    json Report() const { return e2e::ReadJson(dir / "report.json"); }

    e2e::TempDir dir;
};

// The script block of the README's command line section, after "This one starts a run".
std::string ReadmeExample() {
    const std::string readme = e2e::ReadFile(SKYHOP_SOURCE_DIR "/README.md");
    const auto introduced = readme.find("This one starts a run");
    // If the introduction is missing, this search starts past the end and fails too, so the test
    // of both positions below comes soon enough.
    const auto start = readme.find("```\nat ", introduced);
    if (introduced == std::string::npos || start == std::string::npos) return {};
    // Starts after the opening fence and its newline, 4 characters in all, or it would find the
    // opening fence again.
    const auto end = readme.find("```", start + 4);
    // Leaves out both fences and keeps the last newline. With start 100 and end 180, it returns
    // the 76 characters from 104 on.
    return readme.substr(start + 4, end - start - 4);
}

TEST_F(ScriptRun, TheReadmeExampleRunsInTheGame) {
    std::string script = ReadmeExample();
    ASSERT_FALSE(script.empty()) << "README.md introduces its example script with 'This one starts a run'";
    // Sends the picture to the temporary directory, where the test can look for it, and not to the
    // working directory. If the README changes the file's name, nothing is replaced and the check
    // for the file fails.
    script = std::regex_replace(script, std::regex(" screenshot shot\\.png"),
                                " screenshot " + (dir / "shot.png").string());
    const auto result = Run(script);
    ASSERT_EQ(result.exitCode, 0) << result.output << script;
    EXPECT_EQ(Report()["exit"], "quit");
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(ScriptRun, ListControlsPrintsTheVisibleControlsWithTheirPaths) {
    const auto result = Run("at 0.5 quit\n", {"--list-controls"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The newlines tie the match to one whole line, and the path has to lead through StartWindow.
    EXPECT_TRUE(std::regex_search(
        result.output, std::regex("\nBtn_StartGame +[A-Za-z/]*StartWindow/[A-Za-z/]*Btn_StartGame\n")))
        << result.output;
    EXPECT_EQ(result.output.find("Btn_PauseGame"), std::string::npos)
        << "the HUD is hidden on the start screen";
}

TEST_F(ScriptRun, ListControlsMarksTheControlsAWindowCovers) {
    const auto result = Run("at 0.2 tap Btn_OpenSettingWindow\nat 1.5 quit\n", {"--list-controls"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The line must end right after the path, so a note that the control is covered would fail
    // this.
    EXPECT_TRUE(
        std::regex_search(result.output, std::regex("\nBtn_SwitchMusic +[A-Za-z/]*Btn_SwitchMusic\n")))
        << "the settings window's own controls are reached: " << result.output;
    EXPECT_TRUE(std::regex_search(
        result.output, std::regex("\nBtn_OpenRewardWindow +[A-Za-z/]*Btn_OpenRewardWindow  \\(covered: "
                                  "a tap lands on [A-Za-z/]*SettingWindowBackdrop\\)\n")))
        << "the start screen's buttons lie under it: " << result.output;
}

// The mouse acts as a finger too; its finger must not take the id of a script's finger still down.
TEST_F(ScriptRun, AClickLeavesTheScriptsFingerDown) {
    // The mouse is pressed and released while finger 0 is down. If it took that id, its release
    // would also lift the script's finger, and the touch up at 0.4 would have none left to lift.
    const auto result = Run("at 0.1 touch down 0 100 100\nat 0.2 pointer down 500 500\nat 0.3 pointer up\n"
                            "at 0.4 touch up 0\nat 0.5 quit\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Report()["exit"], "quit");
}

TEST_F(ScriptRun, TapOnAnUnknownNameListsTheNearestVisibleControls) {
    // Two letters of Btn_StartGame are swapped, so the real name is expected first among the
    // suggestions.
    const auto result = Run("at 0.5 tap Btn_StratGame\n");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(
        result.output.find("script.txt:1: tap: no visible object named 'Btn_StratGame'; the nearest visible "
                           "controls: Btn_StartGame, "),
        std::string::npos)
        << result.output;
}

// The hero's x after a slide of the pointer from the middle, in the default sliding mode.
TEST_F(ScriptRun, PointerDragSteersInSlidingModeAsAMouseDoes) {
    // Deleting the store gives both drags the same start, so the taps of kDecline meet the same
    // windows each time.
    const auto heroXAfterDragTo = [this](int x) {
        std::filesystem::remove_all(dir / "data");
        const auto result = Run(kDecline + "at 2.5 pointer down 540 1500\nat 2.6 pointer move " +
                                std::to_string(x) + " 1500\nat 2.7 pointer up\nat 2.8 quit\n");
        // An EXPECT and not an ASSERT, because a failing ASSERT returns without a value and this
        // lambda returns a double.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return Report()["hero"]["x"].get<double>();
    };
    // 740 and 340 lie 200 pixels to either side of the press at 540. Taking the difference of the
    // two results cancels the hero's starting x.
    const double right = heroXAfterDragTo(740);
    const double left = heroXAfterDragTo(340);
    // 200 of 1080 pixels of a 13.5-unit view, times the slide factor of 1.5: 3.75 units each way.
    EXPECT_NEAR(right - left, 7.5, 0.1) << "right " << right << ", left " << left;
}

TEST_F(ScriptRun, UnderAutoplayAPauseTheUserMakesStaysPaused) {
    // The six seconds between the pause and the quit give autoplay time to resume or start another
    // run, which the state and the run count would show.
    const auto result = Run("at 6 tap Btn_PauseGame\nat 12 quit\n", {"--autoplay"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json report = Report();
    EXPECT_EQ(report["state"], "Pause");
    EXPECT_TRUE(Shows(report, "PauseWindow")) << report["visible_windows"];
    EXPECT_EQ(report["runs"], 1);
}

// The script is a std::string because one case builds it from kDecline: a pointer into that
// temporary would be left dangling.
struct Failure {
    const char* name;
    std::string script;
    std::string says;
};

class Failures : public ScriptRun, public ::testing::WithParamInterface<Failure> {};

TEST_P(Failures, ExitThreeNamingTheLineAndStillWriteTheReportAndScreenshot) {
    // This picture is taken at exit by an option, apart from the script's own screenshot command,
    // so it is expected even when that command is the one that fails.
    const auto result = Run(GetParam().script, {"--screenshot", (dir / "exit.png").string()});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find(GetParam().says), std::string::npos) << result.output;
    EXPECT_EQ(Report()["exit"], "script error");
    EXPECT_GT(Report()["frames"].get<int>(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "exit.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Failures,
    ::testing::Values(
        Failure{"TapOnAHiddenControl", "at 0.5 tap Btn_PauseGame\n", "script.txt:1: tap: no visible object"},
        Failure{"TapOnAControlAWindowCovers",
                "at 0.2 tap Btn_OpenSettingWindow\n"
                "at 1.0 tap Btn_OpenRewardWindow\n",
                "script.txt:2: tap: Btn_OpenRewardWindow cannot be reached: a "
                "press at its centre lands on Canvas/StartWindow/SettingWindowBackdrop"},
        Failure{"ScreenshotToAMissingFolder", "at 0.5 screenshot /nonexistent/folder/shot.png\n",
                "script.txt:1: screenshot: no folder '/nonexistent/folder'"},
        Failure{"TextWithNoFocusedField", kDecline + "at 2 text Hello\n",
                "script.txt:3: text: no text field has the focus"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Exit {
    const char* name;
    std::string script;
    std::vector<std::string> extra;
    // The reason expected in the report's exit field, not the process's exit code, which is 0 in
    // all these cases.
    const char* exit;
};

class Exits : public ScriptRun, public ::testing::WithParamInterface<Exit> {};

TEST_P(Exits, TheReportSaysWhyTheRunEnded) {
    const auto result = Run(GetParam().script, GetParam().extra);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Report()["exit"], GetParam().exit);
}

// The first and last cases set a quit against a time limit, and the earlier one gives the reason:
// 0.5 comes before 5, and 0.3 before 5. The middle case has neither, and its end is still reported
// as "until".
INSTANTIATE_TEST_SUITE_P(
    Reasons, Exits,
    ::testing::Values(Exit{"Until", "at 5 quit\n", {"--until", "0.5"}, "until"},
                      Exit{"EndOfTheScriptHeadless", "at 0.3 tap Btn_StartGame\n", {}, "until"},
                      Exit{"Quit", "at 0.3 quit\n", {"--until", "5"}, "quit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptRun, ClosingTheWindowWritesTheReportAndScreenshot) {
    // SDL turns SIGTERM into the quit event the window's close button sends; it is sent once the game has
    // logged its start and had a second of frames (headless frames run fast: the --until is far away).
    const std::string log = (dir / "log.txt").string();
    // The game runs in the background so that the shell knows its pid. A log that is no longer
    // empty shows that it has started. The final wait makes the game's exit status the script's
    // own.
    e2e::WriteFile(dir / "close.sh", "'" SKYHOP_BINARY "' --headless --until 10000000 --data-dir '" + data() +
                                         "' --report '" + report() + "' --screenshot '" +
                                         (dir / "exit.png").string() + "' --log '" + log +
                                         "' >/dev/null 2>&1 &\npid=$!\nwhile [ ! -s '" + log +
                                         "' ]; do sleep 0.1; done\nsleep 1\nkill -TERM $pid\nwait $pid\n");
    // std::system returns a wait status, not an exit code, so it has to be taken apart with the
    // macros.
    const int status = std::system(("sh " + (dir / "close.sh").string()).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Report()["exit"], "window closed");
    EXPECT_TRUE(std::filesystem::exists(dir / "exit.png"));
}

} // namespace
