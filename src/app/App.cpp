// skyhop's driver: reads the command line, loads and checks the scene set-up (assets/config, or --config)
// before the window opens, then runs the game (src/app/Game.h), headless or in a window. With the
// environment variable SKYHOP_SCENE=demo it runs the engine's demo scene instead of the game (for the
// engine's own end-to-end tests); the demo reads no set-up data.

#include "app/App.h"

#include "app/Game.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "platform/AssetPaths.h"
#include "platform/DataDir.h"
#include "platform/SdlPlatform.h"
#include "scene/GameConfig.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

namespace app {
namespace {

constexpr const char* kLogName = "skyhop.log";

void SayWhatIsNotThereYet(const Options& o, bool demoScene) {
    if (demoScene && o.now) engine::Warn("--now: the demo scene reads no clock; ignored");
    if (demoScene && o.autoplay) engine::Warn("--autoplay: the demo scene has no game to play; ignored");
    if (demoScene && o.configDir) engine::Warn("--config: the demo scene reads no set-up data; ignored");
}

// The log goes to --log FILE (added to), or else to skyhop.log in the data folder, where the run before
// stays as skyhop.previous.log. False when --log names a file that cannot be written.
bool StartLog(const Options& o) {
    engine::SetVerboseLog(o.verbose);
    if (o.logFile) return engine::SetLogFile(*o.logFile, engine::LogFileStart::Append);
    const std::filesystem::path folder = o.dataDir ? *o.dataDir : platform::DefaultDataDir();
    if (folder.empty()) return true; // nowhere to keep it: --verbose still shows it
    std::error_code error;
    std::filesystem::create_directories(folder, error); // the store says why when this fails
    if (!error) engine::SetLogFile(folder / kLogName, engine::LogFileStart::KeepPreviousRun);
    return true;
}

bool DemoSceneWanted() {
    const char* choice = std::getenv("SKYHOP_SCENE");
    return choice != nullptr && std::string_view(choice) == "demo";
}

// Reads the script and, unless the demo scene runs, the set-up data; the exit code when one is broken.
std::optional<int> LoadInputs(const Options& options, bool demoScene, std::vector<ScriptCommand>& script,
                              std::optional<scene::GameConfig>& config) {
    try {
        if (options.script) script = LoadScript(*options.script);
    } catch (const ScriptError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    }
    try {
        if (!demoScene) config = LoadConfig(options);
    } catch (const scene::ConfigError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    } catch (const platform::AssetError& e) { // no assets folder to read the set-up from
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    }
    return std::nullopt;
}

int ExitCodeOf(const Ending& ending, const Game& game) {
    if (ending.reason == ExitReason::ScriptError) {
        std::cerr << "skyhop: " << ending.scriptError << '\n';
        return kExitScriptFailed;
    }
    if (ending.reason == ExitReason::Invariant) {
        // The script on standard output, the reason with the log on standard error.
        std::cerr << "skyhop: monkey: " << *game.BrokenInvariant()
                  << "; the script that replays it follows on standard output\n";
        std::cout << game.MonkeyReplay() << std::flush;
        return kExitInvariant;
    }
    return ending.outputsWritten ? kExitOk : kExitScriptFailed;
}

// What a launch without a display does instead, and how to get a window.
std::string HeadlessNotice(const Options& o) {
    std::string length = "for " + engine::FormatFloat(static_cast<float>(kHeadlessDemoSeconds)) + " s";
    if (o.until)
        length = "for " + engine::FormatFloat(static_cast<float>(*o.until)) + " s";
    else if (o.script)
        length = "through its script";
    return "skyhop: no display available: running headless " + length +
           ", with no window and no sound (for a window, start it in a desktop session, where DISPLAY or "
           "WAYLAND_DISPLAY is set)";
}

int Play(const Options& options, const scene::GameConfig* config, std::vector<ScriptCommand> script) {
    // The monkey's script replays its run only at the fixed frame step of a headless run.
    bool headless = options.headless || options.monkey.has_value();
    const bool noDisplay = !headless && !platform::SdlPlatform::DisplayAvailable();
    if (noDisplay) {
        engine::Warn(HeadlessNotice(options));
        headless = true;
    }
    try {
        Game game(options, config, std::move(script), headless);
        const int code = ExitCodeOf(game.Run(), game);
        if (noDisplay) engine::Warn("skyhop: the headless run is over; nothing was shown");
        return code;
    } catch (const platform::AssetError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    } catch (const platform::PlatformError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitFailure;
    }
}

} // namespace

int RunApp(const std::vector<std::string>& args) {
    const ParsedOptions parsed = ParseOptions(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
        return *parsed.exitCode;
    }
    const Options& options = parsed.options;
    if (!StartLog(options)) return kExitBadInput;
    const bool demoScene = DemoSceneWanted();
    std::vector<ScriptCommand> script;
    std::optional<scene::GameConfig> config;
    if (const std::optional<int> code = LoadInputs(options, demoScene, script, config)) return *code;
    SayWhatIsNotThereYet(options, demoScene);
    return Play(options, config ? &*config : nullptr, std::move(script));
}

} // namespace app
