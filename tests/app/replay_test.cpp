// A session played in a real window (under SDL's offscreen driver: real, uneven frame times, real SDL events
// for fingers, keys and the mouse, a script's purchase and runs) and its recording replayed headless: both
// reports are the same to the byte, in each control mode, and the recording cut at any frame still replays.

#include "app/App.h"
#include "app/Game.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/StoredKeys.h"
#include "player/Player.h"
#include "scene/GameConfig.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSessionSeconds = 120;
constexpr int kWidth = 270;
constexpr int kHeight = 480;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Where two long texts first part, by line: gtest's own diff of two recordings would take gigabytes.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string x;
    std::string y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, x));
        const bool moreToo = static_cast<bool>(std::getline(right, y));
        if (!more && !moreToo) return "";
        if (more != moreToo || x != y)
            return "line " + std::to_string(line) + ": '" + (more ? x : "(end)") + "' against '" +
                   (moreToo ? y : "(end)") + "'";
    }
}

// Real SDL events, as a player's hands give them; the platform reads them at the next frame.
void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
}

void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
}

void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    Push(e);
}

// The hands of a two-second cycle, once the run is on: a finger slides, an arrow key is held each way, the
// mouse drags. Each step happens once its moment of the cycle has passed in real time.
class Hands {
public:
    void Play(double seconds) {
        if (seconds < kFirstCycle) return;
        const long cycle = static_cast<long>(seconds / kCycle);
        if (cycle != cycle_) {
            cycle_ = cycle;
            done_ = 0;
        }
        const double into = seconds - static_cast<double>(cycle) * kCycle;
        while (done_ < kSteps.size() && into >= kSteps[done_].at)
            kSteps[done_++].act();
    }

private:
    struct Step {
        double at;
        void (*act)();
    };
    static constexpr double kCycle = 2.0;
    static constexpr double kFirstCycle = 10;
    static constexpr std::array<Step, 11> kSteps{{
        {0.0, [] { Finger(SDL_FINGERDOWN, 0.5f, 0.7f); }},
        {0.3, [] { Finger(SDL_FINGERMOTION, 0.3f, 0.7f); }},
        {0.6, [] { Finger(SDL_FINGERMOTION, 0.7f, 0.68f); }},
        {0.9, [] { Finger(SDL_FINGERUP, 0.7f, 0.68f); }},
        {1.0, [] { Key(SDL_KEYDOWN, SDLK_LEFT); }},
        {1.3, [] { Key(SDL_KEYUP, SDLK_LEFT); }},
        {1.4, [] { Key(SDL_KEYDOWN, SDLK_RIGHT); }},
        {1.7, [] { Key(SDL_KEYUP, SDLK_RIGHT); }},
        {1.75, [] { Mouse(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight * 3 / 4); }},
        {1.85, [] { Mouse(SDL_MOUSEMOTION, kWidth / 3, kHeight * 3 / 4); }},
        {1.95, [] { Mouse(SDL_MOUSEBUTTONUP, kWidth / 3, kHeight * 3 / 4); }},
    }};
    long cycle_ = -1;
    std::size_t done_ = 0;
};

// "Again" once a run is over, clicked with the real mouse where it shows, a second after it showed.
class AgainClicker {
public:
    void Play(Clock::time_point now) {
        if (held_) {
            Mouse(SDL_MOUSEBUTTONUP, at_.x, at_.y);
            held_ = false;
            return;
        }
        const engine::Scene& scene = *engine::Scene::Active();
        if (!app::IsShown(scene, "Btn_RestartGame")) {
            shownSince_.reset();
            return;
        }
        if (!shownSince_) shownSince_ = now;
        if (now - *shownSince_ < std::chrono::seconds(1)) return;
        const engine::Vec2 centre =
            app::ScreenCentreOf(app::FindVisibleObject(scene, "Btn_RestartGame"), scene);
        at_ = {static_cast<int>(centre.x), static_cast<int>(centre.y)};
        Mouse(SDL_MOUSEBUTTONDOWN, at_.x, at_.y);
        held_ = true;
        shownSince_.reset();
    }

private:
    struct Point {
        int x = 0;
        int y = 0;
    };
    std::optional<Clock::time_point> shownSince_;
    Point at_;
    bool held_ = false;
};

// A purchase (Lucky Cat, 16888 coins), the hero chosen, and a run; tilts in the tilt mode.
std::string Script(int mode) {
    std::string script = "at 1.5 tap Btn_OpenShopWindow\n"
                         "at 3.0 tap ButtonRight\n"
                         "at 4.0 tap Btn_BuyNewPlayer\n"
                         "at 5.0 tap Btn_SwitchPlayer\n"
                         "at 6.0 tap Btn_CloseShopWindow\n"
                         "at 7.5 tap Btn_StartGame\n";
    if (mode == skyhop::Player::kTiltMode) {
        for (int second = 8; second < kSessionSeconds; second += 3)
            script += "at " + std::to_string(second) + " tilt " + (second % 2 == 0 ? "0.4" : "-0.35") + "\n";
    }
    return script;
}

struct ModeCase {
    const char* name;
    int mode;
};

class WindowRecording : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 1);
        {
            engine::KeyValueStore store(dir / "data" / "prefs.sqlite3");
            store.SetInt(skyhop::keys::kCoinNumber, 20000);
            store.SetInt(skyhop::keys::kFirstGame, 1);
            store.SetInt(skyhop::keys::kOperationMode, GetParam().mode);
        }
        // The store as the session starts, for the replays.
        fs::copy(dir / "data", dir / "replay-data", fs::copy_options::recursive);
        fs::copy(dir / "data", dir / "cut-data", fs::copy_options::recursive);
        WriteFile(dir / "script.txt", Script(GetParam().mode));
    }
    // A session that does not replay keeps its files, for a look at where the two part.
    void TearDown() override {
        if (HasFailure()) {
            const fs::path kept = dir.string() + "-failed";
            fs::remove_all(kept);
            fs::rename(dir, kept);
            std::cerr << "its files are kept in " << kept << "\n";
        }
        fs::remove_all(dir);
    }

    // The session in a window, as long as its frames really take; its ending.
    app::Ending PlayInWindow() {
#if defined(__SANITIZE_ADDRESS__)
        // The window's video and audio drivers keep what they load until the process ends.
        __lsan_disable();
        struct Enable {
            ~Enable() { __lsan_enable(); }
        } enable;
#endif
        app::Options options;
        options.size = engine::Vec2{kWidth, kHeight};
        options.seed = 11;
        options.dataDir = dir / "data";
        options.script = dir / "script.txt";
        options.recordFile = dir / "session.recording";
        options.reportFile = dir / "window.json";
        options.until = kSessionSeconds;
        const scene::GameConfig config = scene::LoadGameConfig(fs::path(SKYHOP_BUILD_ASSETS) / "config");
        app::Game game(options, &config, app::LoadScriptFile(*options.script), false);
        Hands hands;
        AgainClicker again;
        const Clock::time_point start = Clock::now();
        // The last second the game plays alone, so it ends at its own time, with its outputs.
        while (std::chrono::duration<double>(Clock::now() - start).count() < kSessionSeconds - 1) {
            if (game.Frame()) break;
            hands.Play(std::chrono::duration<double>(Clock::now() - start).count());
            again.Play(Clock::now());
        }
        return game.Run();
    }

    int Replay(const fs::path& recording, const fs::path& report) {
        return app::RunApp({"--headless", "--script", recording.string(), "--data-dir",
                            (dir / "replay-data").string(), "--report", report.string()});
    }

    fs::path dir = fs::temp_directory_path() / ("skyhop-window-recording-" + std::to_string(getpid()));
};

// Then, cut after a frame picked at random, the recording replays that far: every frame line it keeps, each
// with the input before it, which a recording of the replay gives back line for line.
TEST_P(WindowRecording, ReplaysHeadlessToTheSameReportAndCutAtAnyFrame) {
    ASSERT_EQ(PlayInWindow().reason, app::ExitReason::Until);
    const nlohmann::json played = nlohmann::json::parse(ReadFile(dir / "window.json"));
    EXPECT_GE(played["runs"].get<int>(), 1);
    EXPECT_EQ(played["store"]["PlayerHaveState"], "110000") << "Lucky Cat was bought";
    const std::string recording = ReadFile(dir / "session.recording");
    EXPECT_NE(recording.find("\ntouch down "), std::string::npos);
    EXPECT_NE(recording.find("\nkey down left\n"), std::string::npos);
    EXPECT_NE(recording.find("\nframe 0."), std::string::npos) << "a window's frames take real time";

    ASSERT_EQ(Replay(dir / "session.recording", dir / "replay.json"), app::kExitOk);
    EXPECT_EQ(ReadFile(dir / "replay.json"), ReadFile(dir / "window.json"));
    EXPECT_GE(nlohmann::json::parse(ReadFile(dir / "replay.json"))["runs"].get<int>(), 2)
        << "Again was clicked";

    std::vector<std::size_t> frameEnds;
    for (std::size_t at = recording.find("\nframe"); at != std::string::npos;
         at = recording.find("\nframe", at + 1))
        frameEnds.push_back(recording.find('\n', at + 1) + 1);
    ASSERT_GT(frameEnds.size(), 100u);
    std::mt19937 random(std::random_device{}());
    const std::size_t kept = std::uniform_int_distribution<std::size_t>(1, frameEnds.size() - 1)(random);
    const std::string cut = recording.substr(0, frameEnds[kept - 1]);
    WriteFile(dir / "cut.recording", cut);
    ASSERT_EQ(app::RunApp({"--headless", "--script", (dir / "cut.recording").string(), "--data-dir",
                           (dir / "cut-data").string(), "--report", (dir / "cut.json").string(), "--record",
                           (dir / "again.recording").string()}),
              app::kExitOk)
        << "cut after frame " << kept;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "cut.json"))["frames"].get<std::size_t>(), kept);
    const std::string again = ReadFile(dir / "again.recording");
    const std::string cutBody = cut.substr(cut.find("\nwindow\n") + 8);
    const std::string againBody = again.substr(again.find("\nheadless\n") + 10);
    EXPECT_EQ(FirstDifference(againBody.substr(0, cutBody.size()), cutBody), "")
        << "cut after frame " << kept;
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowRecording,
                         ::testing::Values(ModeCase{"Sliding", skyhop::Player::kSlidingMode},
                                           ModeCase{"Tilt", skyhop::Player::kTiltMode},
                                           ModeCase{"Keys", skyhop::Player::kClickMode}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
