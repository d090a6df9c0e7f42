#pragma once

#include "app/AutoPlayer.h"
#include "app/ClockFeed.h"
#include "app/FatalSignals.h"
#include "app/FirstFrameNote.h"
#include "app/Invariants.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Recorder.h"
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
class Canvas;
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
    // then checks every sprite it names (a file that does not rasterise is reported by the second frame).
    // Throws platform::AssetError or platform::PlatformError. The set-up data is kept: a home reload builds
    // the scene from it again.
    // A recording given as the script is replayed: its frame steps and its input, and nothing of the
    // platform's but a closed window.
    Game(const Options& options, const scene::GameConfig* config, ScriptFile script, bool headless);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Frames until a quit, --until, a closed window, a script command that fails or, headless, the end of
    // the script; then, whatever the reason, the --screenshot, the --report and the --list-controls.
    Ending Run();
    // One frame: events, script, autoplay, the scene's step, and drawing in a window, for a screenshot or
    // for the first frame's note (FirstFrameNote).
    // The reason to stop once the program should; throws ScriptFailure, and platform::AssetError for a
    // sprite that does not rasterise (by the second frame, or the first drawn one where it shows).
    std::optional<ExitReason> Frame();
    // Draws the scene as it stands and shows the frame.
    void Draw();
    Report MakeReport() const;
    // What the last frame broke of what --monkey checks, if anything.
    const std::optional<std::string>& BrokenInvariant() const { return brokenInvariant_; }
    // The monkey's run so far as a recording, which replays it.
    std::string MonkeyReplay() const;
    // Where the session's recording is written, when one is.
    std::optional<std::filesystem::path> RecordingFile() const;

private:
    // Makes the current audio backend the given one for as long as it lives.
    struct AudioInstall {
        explicit AudioInstall(engine::AudioBackend* backend);
        ~AudioInstall();
        AudioInstall(const AudioInstall&) = delete;
        AudioInstall& operator=(const AudioInstall&) = delete;
    };

    void LoadGame();
    // Starts the recording when one is asked for: --record, beside the --report, or for the monkey.
    void StartRecording();
    RecordingHeader HeaderNow() const;
    // Says what of a replayed recording's start differs from this launch's.
    void CompareWithRecording(const RecordingHeader& recorded) const;
    // This frame's input: the platform's, the script's and the monkey's, told to the recording, and the
    // demo player's, which is not (it plays again in a replay). The reason to stop before the step, if any.
    std::optional<ExitReason> GatherInput(ScriptRunner::Actions& actions);
    // The step of this frame: the recording's in a replay, the fixed one headless, else the real time since
    // the last frame.
    FrameStep NextStep();
    // Ends the recording with how the session ended; one beside the report is kept only after a failure.
    void EndRecording(const Ending& ending);
    void CountRuns();
    // Whether anything reads the interface's layout between two steps: a window's drawing, a script's or
    // the monkey's presses. The event system lays the interface out itself before its presses, and so do
    // the demo player's presses and the drawing of a screenshot.
    bool LayoutReadBetweenSteps() const;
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
    std::string startingStore_; // the store's digest before the game read it
    ClockFeed clockFeed_;
    std::int64_t loadingMicros_ = 0; // launch to the first frame
    std::unique_ptr<engine::Scene> scene_;
    engine::InputCollector input_;
    std::vector<engine::Canvas*> canvases_; // kept, so laying them out allocates nothing
    std::optional<ScriptRunner> runner_;
    std::optional<Recording> replay_;
    engine::InputCollector platformInputInReplay_; // what the platform gives while a replay plays: unused
    std::unique_ptr<Recorder> recorder_;
    bool recordingBesideReport_ = false;
    std::optional<FatalSignalNote> signalNote_;
    std::optional<AutoPlayer> autoPlayer_;
    std::optional<Monkey> monkey_;
    Invariants invariants_;
    std::optional<std::string> brokenInvariant_;
    std::optional<FirstFrameNote> firstFrameNote_ = FirstFrameNote::FromEnvironment(); // until it is written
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
