/*
 * End-to-end tests of the engine demo, run as a separate process with SKYHOP_SCENE=demo. The
 * DemoRun fixture gives each test its own folder for data, log, script, pictures and report, and
 * the tests judge a run by its exit code, its output and those files. They cover drawing, scripted
 * input, the report's shape, and failures both before and during a run.
 */
#include "Run.h"

#include <gtest/gtest.h>

using e2e::ReadFile;
using e2e::RunSkyhop;
using e2e::TempDir;

namespace {

// Screen pixels of the demo at 1080 x 1920 (top-left origin).
constexpr int kGreenTileX = 300; // the plain platform at world (-3, -8)
// Both tile values follow from 80 pixels to a world unit around the screen's centre (540, 960):
// 540 - 3 * 80 = 300 and 960 + 8 * 80 = 1600. World y grows upwards and screen y downwards, hence
// the plus.
constexpr int kGreenTileY = 1600;
constexpr int kButtonX = 540; // Btn_Demo, 170 reference units above the centre
// One reference unit is one pixel at this size: 960 - 170 = 790.
constexpr int kButtonY = 790;

// The engine demo, which skyhop shows instead of the game when SKYHOP_SCENE=demo.
const std::string kDemoScene = "SKYHOP_SCENE=demo";

class DemoRun : public ::testing::Test {
protected:
    // Takes the environment by value, so the scene can be added to a copy while a test passes
    // settings of its own.
    e2e::RunResult RunDemo(const std::vector<std::string>& args,
                           std::vector<std::string> environment = {}) const {
        environment.push_back(kDemoScene);
        return RunSkyhop(args, environment);
    }
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--log",
                                      (dir / "log.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Returns the path for --script. The file name is fixed, so a second call in the same test
    // replaces the first script.
    std::string Script(const std::string& text) const {
        e2e::WriteFile(dir / "script.txt", text);
        return (dir / "script.txt").string();
    }
    // Has content only after a run started with Args, which names this file as --log.
    std::string Log() const { return ReadFile(dir / "log.txt"); }

    TempDir dir;
};

TEST_F(DemoRun, ScreenshotShowsTheSpritesTheButtonAndTheSky) {
    const auto result = RunDemo(Args({"--until", "0.3", "--screenshot", (dir / "shot.png").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const e2e::Picture shot(dir / "shot.png");
    // Colours are compared by a margin between channels, not by exact values, so small changes in
    // shade or smoothing do no harm.
    const e2e::Rgb tile = shot.At(kGreenTileX, kGreenTileY);
    EXPECT_GT(tile.g, tile.r + 40) << "a green platform";
    EXPECT_GT(tile.g, tile.b + 40);
    // 150 pixels left of the centre, at x = 390, is button without label; a white label pixel has
    // equal channels and would fail the check.
    const e2e::Rgb button = shot.At(kButtonX - 150, kButtonY);
    EXPECT_GT(button.g, button.r + 40) << "the green button";
    const e2e::Rgb sky = shot.At(10, 10);
    EXPECT_GT(sky.b, sky.r + 40) << "a blue sky";
    int whitePixels = 0;
    // Where the letters fall depends on the font, so the 201 pixels from x = 440 to 640 are
    // counted instead of testing one. The green of the button can't pass, as all three channels
    // must be above 230.
    for (int x = kButtonX - 100; x <= kButtonX + 100; ++x) {
        const e2e::Rgb p = shot.At(x, kButtonY);
        if (p.r > 230 && p.g > 230 && p.b > 230) ++whitePixels;
    }
    EXPECT_GT(whitePixels, 5) << "the white label crosses the button's middle";
}

TEST_F(DemoRun, ScriptedTapClicksTheButtonAndScriptedDragsMoveTheScrollViewAndSlider) {
    const std::string script = Script(R"(at 0.1 tap Btn_Demo
at 0.3 pointer down 540 1290   # on the scroll view
at 0.35 pointer move 400 1290
at 0.4 pointer move 200 1290
at 0.45 pointer up
at 0.6 pointer down 400 960    # on the slider track
at 0.65 pointer move 700 960
at 0.7 pointer up
at 0.8 quit
)");
    const auto result = RunDemo(Args({"--script", script, "--report", (dir / "report.json").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string log = Log();
    EXPECT_NE(log.find("demo: Btn_Demo clicked"), std::string::npos) << log;
    EXPECT_NE(log.find("demo: scroll view at 0."), std::string::npos) << "dragged to the left, off the start";
    // Only the first digit is matched, so the slider's exact value after the drag from x = 400 to
    // 700 is left open.
    EXPECT_NE(log.find("demo: slider at 4"), std::string::npos) << log;
    const auto report = e2e::ReadJson(dir / "report.json");
    // At 60 frames a second, 0.8 seconds are 48 frames, and the frame that carries out the quit is
    // counted as well.
    EXPECT_EQ(report["frames"], 49) << "quit in the frame its time came";
}

TEST_F(DemoRun, ReportHasExactlyTheDocumentedKeys) {
    const auto result = RunDemo(Args({"--until", "0.1", "--report", (dir / "report.json").string()}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto report = e2e::ReadJson(dir / "report.json");
    std::vector<std::string> keys;
    for (const auto& [key, value] : report.items())
        keys.push_back(key);
    // nlohmann::json keeps an object's keys sorted, so this list must be in byte order too:
    // run_coins stands before runs because "_" sorts before "s".
    const std::vector<std::string> expected{"best",  "camera_y",  "coins",          "exit",  "frames",
                                            "hero",  "run_coins", "runs",           "score", "seconds",
                                            "state", "store",     "visible_windows"};
    EXPECT_EQ(keys, expected);
    // 0.1 seconds at 60 frames a second. An --until run ends without the extra frame that a
    // scripted quit adds.
    EXPECT_EQ(report["frames"], 6);
    EXPECT_NEAR(report["seconds"].get<double>(), 0.1, 1e-6);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3"));
}

struct FailingRun {
    const char* name;
    const char* script;
    int exitCode;
    const char* says;
};

// DemoRun already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DemoFailures : public DemoRun, public ::testing::WithParamInterface<FailingRun> {};

TEST_P(DemoFailures, ExitWithTheCodeAndNameTheLine) {
    const FailingRun& c = GetParam();
    const auto result = RunDemo(Args({"--script", Script(c.script)}));
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DemoFailures,
    ::testing::Values(FailingRun{"BadLine", "at 0 quit\nat 0.1 fly high\n", 2,
                                 "script.txt:2: unknown command 'fly'"},
                      FailingRun{"MissingControl", "at 0.1 tap Btn_Nothing\n", 3,
                                 "script.txt:1: tap: no visible object named 'Btn_Nothing'"},
                      FailingRun{"AmbiguousControl", "at 0.1 tap Label\n", 3, "matches 2 visible objects"},
                      FailingRun{"FingerNotDown", "at 0.1 touch move 4 10 10\n", 3, "finger 4 is not down"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoRun, MissingSpriteStopsBeforeTheFirstFrameNamingTheFile) {
    const std::filesystem::path assets = dir / "assets";
    // Works on a copy, since removing the sprite from the build's own assets would break other
    // tests.
    std::filesystem::copy(SKYHOP_BUILD_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "sprites" / "coin.svg");
    const auto result = RunDemo(Args({"--until", "1"}), {"SKYHOP_ASSETS=" + assets.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("sprites/coin.svg"), std::string::npos) << result.output;
}

TEST_F(DemoRun, NoDisplaySaysSoAndRunsHeadless) {
    // Args is not used here because it adds --headless, and this test needs the game to fall back
    // to that mode by itself.
    const std::vector<std::string> args{"--until", "0.1", "--data-dir", (dir / "data").string()};
    const auto result = RunDemo(args, {"SDL_VIDEODRIVER=offscreen", "DISPLAY="});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("no display available: running headless"), std::string::npos)
        << result.output;
}

} // namespace
