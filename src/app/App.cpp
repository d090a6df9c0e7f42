#include "app/App.h"

#include "app/Options.h"
#include "app/Report.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/InputCollector.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "platform/AssetPaths.h"
#include "platform/DataDir.h"
#include "platform/OpenAlAudio.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"
#include "scene/DemoScene.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run with neither --until nor a script plays this long.
constexpr double kHeadlessDemoSeconds = 10;

void SayWhatIsNotThereYet(const Options& o) {
    if (o.autoplay) engine::Log("--autoplay: there is no game to play yet; ignored");
    if (o.now) engine::Log("--now: no part of the game reads the clock yet; ignored");
    if (o.configDir) engine::Log("--config: no part of the game reads set-up data yet; ignored");
}

engine::KeyValueStore OpenStore(const Options& o) {
    std::filesystem::path folder = o.dataDir ? *o.dataDir : platform::DefaultDataDir();
    if (folder.empty()) {
        engine::Log("store: no data folder on this system; keeping progress in memory only");
        return engine::KeyValueStore::InMemory();
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log("store: cannot create " + folder.string() + " (" + error.message() +
                    "); keeping progress in memory only");
        return engine::KeyValueStore::InMemory();
    }
    return engine::KeyValueStore(folder / "prefs.sqlite3");
}

// Loads every sprite the scene names once, so a missing or broken file stops the game before its first frame.
void CheckSprites(const engine::Scene& scene, platform::SdlRenderBackend& backend) {
    std::set<std::string> sprites;
    scene.ForEachObject([&](engine::GameObject& o) {
        for (const auto* r : o.GetComponents<engine::SpriteRenderer>())
            sprites.insert(r->sprite);
        for (const auto* i : o.GetComponents<engine::Image>())
            sprites.insert(i->sprite);
    });
    sprites.erase("");
    for (const std::string& sprite : sprites)
        backend.CheckSprite(sprite);
}

nlohmann::json StoreAsJson(const engine::KeyValueStore& store) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : store.AllEntries()) {
        if (const int* number = std::get_if<int>(&value)) {
            json[key] = *number;
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    return json;
}

// Makes the current audio backend the given one for as long as it lives.
struct AudioInstall {
    explicit AudioInstall(engine::AudioBackend* backend) { engine::AudioBackend::SetCurrent(backend); }
    ~AudioInstall() { engine::AudioBackend::SetCurrent(nullptr); }
    AudioInstall(const AudioInstall&) = delete;
    AudioInstall& operator=(const AudioInstall&) = delete;
};

class Game {
public:
    Game(const Options& options, std::vector<ScriptCommand> script, bool headless)
        : options_(options), headless_(headless),
          platform_({headless, options.size ? static_cast<int>(options.size->x) : 0,
                     options.size ? static_cast<int>(options.size->y) : 0}),
          backend_(platform_), audio_(platform::OpenAudio(headless)), audioInstall_(audio_.get()),
          store_(OpenStore(options)) {
        if (options.script) {
            const engine::Vec2 scale = platform_.WindowToOutput(1000, 1000) / 1000.0f;
            runner_.emplace(std::move(script), options.script->string(), scale.x);
        }
        scene_ = std::make_unique<engine::Scene>();
        scene_->SetStore(&store_);
        if (options.seed) scene_->random.Seed(*options.seed);
        scene_->input.screenSize = platform_.OutputSize();
        scene_->Load(scene::BuildDemoScene);
        CheckSprites(*scene_, backend_);
    }

    ~Game() { scene_.reset(); }

    void Run() {
        auto last = std::chrono::steady_clock::now();
        while (true) {
            input_.BeginFrame();
            const platform::FrameSignals signals = platform_.PumpEvents(input_);
            if (signals.quit) break;
            ScriptRunner::Actions actions;
            if (runner_) actions = runner_->Apply(seconds_, input_, *scene_);
            input_.Fill(scene_->input);

            const auto now = std::chrono::steady_clock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            scene_->Step(headless_ ? kHeadlessFrame : real);
            platform_.SetTextInputActive(scene_->input.textInputActive);
            ++frames_;
            seconds_ += scene_->time.unscaledDeltaTime;

            if (!headless_ || !actions.screenshots.empty()) Draw(actions.screenshots);
            if (actions.quit || TimeIsUp()) break;
        }
        if (options_.screenshotFile) Draw({options_.screenshotFile->string()});
    }

    Report MakeReport() const {
        Report report;
        report.frames = frames_;
        report.seconds = seconds_;
        if (const engine::Camera* camera = engine::Camera::Main())
            report.cameraY = camera->transform().Position().y;
        report.store = StoreAsJson(store_);
        return report;
    }

private:
    void Draw(const std::vector<std::string>& screenshots) {
        engine::RenderFrame(*scene_, backend_);
        for (const std::string& file : screenshots)
            backend_.SaveScreenshot(file);
        backend_.Present();
    }

    bool TimeIsUp() const {
        if (options_.until) return seconds_ >= *options_.until;
        if (!headless_) return false;
        if (runner_) return runner_->Finished();
        return seconds_ >= kHeadlessDemoSeconds;
    }

    const Options& options_;
    bool headless_;
    platform::SdlPlatform platform_;
    platform::SdlRenderBackend backend_;
    std::unique_ptr<engine::AudioBackend> audio_;
    AudioInstall audioInstall_;
    engine::KeyValueStore store_;
    std::unique_ptr<engine::Scene> scene_;
    engine::InputCollector input_;
    std::optional<ScriptRunner> runner_;
    long frames_ = 0;
    double seconds_ = 0;
};

} // namespace

int RunApp(const std::vector<std::string>& args) {
    const ParsedOptions parsed = ParseOptions(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
        return *parsed.exitCode;
    }
    const Options& options = parsed.options;
    if (options.logFile && !engine::SetLogFile(options.logFile->string())) return kExitBadInput;

    std::vector<ScriptCommand> script;
    try {
        if (options.script) script = LoadScript(*options.script);
    } catch (const ScriptError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    }
    SayWhatIsNotThereYet(options);

    bool headless = options.headless;
    if (!headless && !platform::SdlPlatform::DisplayAvailable()) {
        std::cout << "skyhop: no display available: running headless" << std::endl;
        headless = true;
    }
    try {
        Game game(options, std::move(script), headless);
        game.Run();
        if (options.reportFile && !WriteReport(game.MakeReport(), *options.reportFile)) return kExitFailure;
    } catch (const platform::AssetError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    } catch (const ScriptFailure& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitScriptFailed;
    } catch (const platform::PlatformError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace app
