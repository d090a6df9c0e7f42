#pragma once

#include "app/AutoPlayer.h"
#include "app/ClockFeed.h"
#include "app/Invariants.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/input/InputCollector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "engine/store/KeyValueStore.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"
#include "scene/GameConfig.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioBackend;
class Scene;
} // namespace engine

namespace app {

// A headless run with neither --until nor a script plays this long, seconds.
inline constexpr double kHeadlessDemoSeconds = 10;

// Why the frame loop ended; the report's "exit".
enum class ExitReason { Until, Quit, ScriptError, WindowClosed, Invariant };
const char* ExitName(ExitReason reason);

// How a launch ended.
struct Ending {
    ExitReason reason = ExitReason::Until;
    std::string scriptError;    // the script command that could not be carried out, with its file and line
    bool outputsWritten = true; // every file asked for at exit (--report, --screenshot) was written
};

// The scene set-up data the options name: --config, else the shipped assets/config. Throws
// scene::ConfigError naming the file and the field.
scene::GameConfig LoadConfig(const Options& options);

// One launch of the program: the platform, the renderer, the audio, the store and the scene, with the
// frame loop that feeds them scripted input and the --autoplay player.
class Game {
public:
    // Opens the platform and the store and builds the scene (the engine's demo scene when config is null),
    // then checks every sprite it names (a file that does not rasterise is reported by the first frame).
    // Throws platform::AssetError or platform::PlatformError. The set-up data is kept: a home reload builds
    // the scene from it again.
    Game(const Options& options, const scene::GameConfig* config, std::vector<ScriptCommand> script,
         bool headless);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Frames until a quit, --until, a closed window, a script command that fails or, headless, the end of
    // the script; then, whatever the reason, the --screenshot, the --report and the --list-controls.
    Ending Run();
    // One frame: events, script, autoplay, the scene's step, and drawing in a window or for a screenshot.
    // The reason to stop once the program should; throws ScriptFailure, and platform::AssetError for a
    // sprite that does not rasterise (by the second frame or the first drawn one).
    std::optional<ExitReason> Frame();
    // Draws the scene as it stands and shows the frame.
    void Draw();
    Report MakeReport() const;
    // What the last frame broke of what --monkey checks, if anything.
    const std::optional<std::string>& BrokenInvariant() const { return brokenInvariant_; }
    // The monkey's events so far as a script, with the command line that replays it.
    std::string MonkeyReplay() const;

private:
    // Makes the current audio backend the given one for as long as it lives.
    struct AudioInstall {
        explicit AudioInstall(engine::AudioBackend* backend);
        ~AudioInstall();
        AudioInstall(const AudioInstall&) = delete;
        AudioInstall& operator=(const AudioInstall&) = delete;
    };

    void LoadGame();
    // Seconds of the clock since the last frame asked.
    float SinceLastFrame();
    void CountRuns();
    bool TimeIsUp() const;
    // Draws the scene; the first drawn frame is walked through once before, so its rasters are made side
    // by side.
    void RenderScene();
    // The --screenshot, --report and --list-controls at exit; false when a file could not be written.
    bool WriteExitOutputs(ExitReason reason);

    Options options_;
    std::optional<scene::GameConfig> config_;
    bool headless_;
    platform::SdlPlatform platform_;
    platform::SdlRenderBackend backend_;
    engine::Renderer renderer_;
    std::unique_ptr<engine::AudioBackend> audio_;
    AudioInstall audioInstall_;
    engine::KeyValueStore store_;
    ClockFeed clockFeed_;
    std::unique_ptr<engine::Scene> scene_;
    engine::InputCollector input_;
    std::optional<ScriptRunner> runner_;
    std::optional<AutoPlayer> autoPlayer_;
    std::optional<Monkey> monkey_;
    Invariants invariants_;
    std::optional<std::string> brokenInvariant_;
    std::chrono::steady_clock::time_point lastFrame_;
    long frames_ = 0;
    bool rehearsed_ = false;
    double seconds_ = 0;
    // Runs since launch: a home reload builds a new game controller that counts from 0 again.
    engine::ObjectHandle controller_;
    int runsOfEarlierControllers_ = 0;
    int runsOfController_ = 0;
};

} // namespace app
