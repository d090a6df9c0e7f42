#include "Run.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::RunSkyhop;
using e2e::TempDir;

// A whole session worked through the menus' focus: the music switched off in Settings, the second hero
// bought in the shop, the day's gift claimed, a run begun (the guide declined), paused, resumed and lost,
// and Home from the game-over window.
enum class Step { Reveal, Up, Down, Left, Right, Press, Back, Pause };

struct Timed {
    double at;
    Step step;
};

const std::vector<Timed> kSession{
    // Settings: the first key shows the focus on the hero, then PLAY, then Settings.
    {0.5, Step::Reveal},
    {0.6, Step::Down},
    {0.7, Step::Right},
    {0.8, Step::Press},
    {1.5, Step::Reveal},
    {1.6, Step::Down},
    {1.7, Step::Press},
    {2.1, Step::Back},
    // The shop: Heroes, the arrow to the second page, its buy button under the tabs.
    {3.0, Step::Reveal},
    {3.1, Step::Down},
    {3.2, Step::Down},
    {3.3, Step::Press},
    {4.5, Step::Reveal},
    {4.6, Step::Right},
    {4.7, Step::Press},
    {5.5, Step::Down},
    {5.55, Step::Down},
    {5.6, Step::Press},
    {7.0, Step::Back},
    // The daily gift: Daily, then Claim under the close button.
    {8.0, Step::Reveal},
    {8.1, Step::Down},
    {8.2, Step::Down},
    {8.3, Step::Left},
    {8.4, Step::Press},
    {9.0, Step::Reveal},
    {9.1, Step::Down},
    {9.2, Step::Press},
    {10.0, Step::Back},
    // A run: PLAY, "No" to the guide, a pause and a resume; the hero, never steered, falls.
    {11.0, Step::Reveal},
    {11.1, Step::Down},
    {11.2, Step::Press},
    {13.0, Step::Reveal},
    {13.1, Step::Press},
    {15.0, Step::Pause},
    {16.5, Step::Pause},
    // Game over: Home, under Again.
    {60.0, Step::Reveal},
    {60.1, Step::Down},
    {60.3, Step::Press},
};

// The session as presses of one device: `device down NAME`, then its release where the device has one (the
// pad's buttons, the arrow keys, which would steer a run if held; the menu keys report no release).
std::string SessionScript(const char* device, const std::map<Step, std::string>& names, bool releaseAll) {
    std::ostringstream script;
    for (const Timed& t : kSession) {
        const std::string& name = names.at(t.step);
        script << "at " << t.at << " " << device << " down " << name << "\n";
        if (releaseAll || name == "left" || name == "right")
            script << "at " << t.at + 0.03 << " " << device << " up " << name << "\n";
    }
    script << "at 62 quit\n";
    return script.str();
}

std::string KeysScript() {
    return SessionScript("key",
                         {{Step::Reveal, "up"},
                          {Step::Up, "up"},
                          {Step::Down, "down"},
                          {Step::Left, "left"},
                          {Step::Right, "right"},
                          {Step::Press, "enter"},
                          {Step::Back, "escape"},
                          {Step::Pause, "escape"}},
                         false);
}

std::string PadScript() {
    return SessionScript("pad",
                         {{Step::Reveal, "up"},
                          {Step::Up, "up"},
                          {Step::Down, "down"},
                          {Step::Left, "left"},
                          {Step::Right, "right"},
                          {Step::Press, "a"},
                          {Step::Back, "b"},
                          {Step::Pause, "start"}},
                         true);
}

struct Case {
    const char* name;
    std::string (*script)();
};

class MenusBy : public ::testing::TestWithParam<Case> {};

TEST_P(MenusBy, AWholeSessionIsPlayedWithoutAPointer) {
    const TempDir dir;
    e2e::MakeStore(dir / "data" / "prefs.sqlite3", "('CoinNumber', 20000)");
    e2e::WriteFile(dir / "session.txt", GetParam().script());
    const e2e::RunResult run =
        RunSkyhop({"--headless", "--data-dir", (dir / "data").string(), "--now", "2026-05-01 09:00:00",
                   "--script", (dir / "session.txt").string(), "--report", (dir / "report.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json report = e2e::ReadJson(dir / "report.json");
    const nlohmann::json& store = report["store"];
    EXPECT_EQ(store.value("MusicIsOpen", -1), 0) << "settings";
    EXPECT_EQ(store.value("PlayerHaveState", ""), "110000") << "the shop";
    EXPECT_EQ(store.value("lastSignIndex", -1), 1) << "the daily gift";
    EXPECT_EQ(store.value("CoinNumber", -1), 20000 - 16888 + 100);
    EXPECT_EQ(report["runs"], 1);
    EXPECT_TRUE(e2e::Shows(report, "StartWindow")) << "home after the game over";
    EXPECT_FALSE(e2e::Shows(report, "OverWindow"));
}

// The menu keys and the pad's buttons and stick are recorded as the game got them, so the session replays.
TEST_P(MenusBy, ARecordingOfTheSessionReplaysToTheSameReport) {
    const TempDir dir;
    for (const char* data : {"played", "replayed"})
        e2e::MakeStore(dir / data / "prefs.sqlite3", "('CoinNumber', 20000)");
    e2e::WriteFile(dir / "session.txt", GetParam().script());
    const std::vector<std::string> common{"--headless", "--now", "2026-05-01 09:00:00"};
    auto run = [&](const char* data, const std::string& script, const char* report, bool record) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--data-dir", (dir / data).string(), "--script", script, "--report",
                                 (dir / report).string()});
        if (record) args.insert(args.end(), {"--record", (dir / "session.recording").string()});
        return RunSkyhop(args);
    };
    const e2e::RunResult played = run("played", (dir / "session.txt").string(), "played.json", true);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const e2e::RunResult replayed =
        run("replayed", (dir / "session.recording").string(), "replayed.json", false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(e2e::ReadJson(dir / "played.json"), e2e::ReadJson(dir / "replayed.json"));
}

INSTANTIATE_TEST_SUITE_P(KeysAndPads, MenusBy,
                         ::testing::Values(Case{"Keys", KeysScript}, Case{"Pad", PadScript}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
