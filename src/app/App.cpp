// skyhop's driver: reads the command line, loads and checks the scene set-up (assets/config, or --config)
// before the window opens, builds the game scene and runs the frame loop, headless or in a window, with
// scripted input and the --autoplay demo player. With the environment variable SKYHOP_SCENE=demo it runs the
// engine's demo scene instead of the game (for the engine's own end-to-end tests); the demo reads no set-up
// data.

#include "app/App.h"

#include "app/DemoPlayer.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "pickups/Enemy.h"
#include "platform/AssetPaths.h"
#include "platform/DataDir.h"
#include "platform/OpenAlAudio.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderBackend.h"
#include "player/Player.h"
#include "scene/DemoScene.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/UIstartGameAni.h"
#include "world/RandomBG.h"
#include "world/TileGrid.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run with neither --until nor a script plays this long.
constexpr double kHeadlessDemoSeconds = 10;

void SayWhatIsNotThereYet(const Options& o, bool demoScene) {
    if (o.now) engine::Log("--now: no part of the game reads the clock yet; ignored");
    if (demoScene && o.autoplay) engine::Log("--autoplay: the demo scene has no game to play; ignored");
    if (demoScene && o.configDir) engine::Log("--config: the demo scene reads no set-up data; ignored");
}

bool DemoSceneWanted() {
    const char* choice = std::getenv("SKYHOP_SCENE");
    return choice != nullptr && std::string_view(choice) == "demo";
}

std::filesystem::path ConfigFolder(const Options& o) {
    return o.configDir ? *o.configDir : platform::AssetRoot() / "config";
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

template <class Sprites> void InsertAll(std::set<std::string>& into, const Sprites& sprites) {
    into.insert(sprites.begin(), sprites.end());
}

// Loads every sprite the scene names once, shown or held for later, so a missing or broken file stops the
// game before its first frame.
void CheckSprites(const engine::Scene& scene, platform::SdlRenderBackend& backend) {
    std::set<std::string> sprites;
    scene.ForEachObject([&](engine::GameObject& o) {
        for (const auto* r : o.GetComponents<engine::SpriteRenderer>())
            sprites.insert(r->sprite);
        for (const auto* i : o.GetComponents<engine::Image>())
            sprites.insert(i->sprite);
        if (const auto* tile = o.GetComponent<skyhop::TileGrid>()) InsertAll(sprites, tile->tileSpriteArray);
        if (const auto* player = o.GetComponent<skyhop::Player>()) InsertAll(sprites, player->players);
        if (const auto* enemy = o.GetComponent<skyhop::Enemy>()) InsertAll(sprites, enemy->enemySpriteArray);
        if (const auto* picture = o.GetComponent<skyhop::UIstartGameAni>())
            InsertAll(sprites, picture->players);
        if (const auto* backgrounds = o.GetComponent<skyhop::RandomBG>()) {
            InsertAll(sprites, backgrounds->BgSprites_normal);
            InsertAll(sprites, backgrounds->BgSprites_special);
        }
    });
    sprites.erase("");
    for (const std::string& sprite : sprites)
        backend.CheckSprite(sprite);
}

const char* StateName(skyhop::GameState state) {
    switch (state) {
    case skyhop::GameState::Pause:
        return "Pause";
    case skyhop::GameState::Over:
        return "Over";
    case skyhop::GameState::Game:
        break;
    }
    return "Game";
}

// The run as the game sees it; the demo scene has no game and leaves the report's defaults.
void ReportGame(const engine::Scene& scene, Report& report) {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    if (game == nullptr) return;
    report.state = StateName(game->GameState);
    report.runs = game->RunsStarted();
    if (const skyhop::GUIManager* ui = game->UIManager) {
        report.score = ui->thisScore;
        report.best = ui->bestScore;
        report.runCoins = ui->thisTimeCoinNumber;
        report.coins = ui->CoinAllNumber();
    }
    if (const engine::GameObject* hero = game->player) {
        const engine::Vec3 position = hero->transform().Position();
        report.heroX = position.x;
        report.heroY = position.y;
        const auto* player = hero->GetComponent<skyhop::Player>();
        report.heroAlive = hero->ActiveInHierarchy() && player != nullptr && !player->playerIsDead;
    }
    for (const char* window : scene::kWindowNames) {
        bool shown = false;
        scene.ForEachObject(
            [&](engine::GameObject& o) { shown = shown || (o.Name() == window && o.ActiveInHierarchy()); });
        if (shown) report.visibleWindows.emplace_back(window);
    }
}

// --autoplay: presses the start button as a person would (down one frame, up the next) and lets the demo
// player steer every frame; it leaves the controls alone until a run is under way.
class AutoPlayer {
public:
    void Play(const engine::Scene& scene, engine::InputCollector& input) {
        switch (start_) {
        case StartPress::Down:
            if (const std::optional<engine::Vec2> centre = StartButtonCentre(scene)) {
                input.PointerDown(*centre);
                start_ = StartPress::Up;
            } else {
                start_ = StartPress::Done; // a script started the run already
            }
            break;
        case StartPress::Up:
            input.PointerUp();
            start_ = StartPress::Done;
            break;
        case StartPress::Done:
            break;
        }
        player_.Steer(scene, input);
    }

private:
    enum class StartPress { Down, Up, Done };

    static std::optional<engine::Vec2> StartButtonCentre(const engine::Scene& scene) {
        // Laid out as drawn, so the press lands where the button shows.
        for (engine::GameObject* root : scene.Roots()) {
            if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
        }
        try {
            return ScreenCentreOf(FindVisibleObject(scene, scene::kStartButtonName), scene);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }

    StartPress start_ = StartPress::Down;
    DemoPlayer player_;
};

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
    // With no config the demo scene is run.
    Game(const Options& options, const scene::GameConfig* config, std::vector<ScriptCommand> script,
         bool headless)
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
        if (config == nullptr) {
            scene_->Load(scene::BuildDemoScene);
        } else {
            LoadGame(*config);
            if (options.autoplay) autoPlayer_.emplace();
        }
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
            if (autoPlayer_) autoPlayer_->Play(*scene_, input_);
            input_.Fill(scene_->input);

            const auto now = std::chrono::steady_clock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            scene_->Step(headless_ ? kHeadlessFrame : real);
            platform_.SetTextInputActive(scene_->input.textInputActive);
            platform_.SetScreenNeverSleeps(scene_->screenNeverSleeps);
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
        ReportGame(*scene_, report);
        return report;
    }

private:
    void LoadGame(const scene::GameConfig& config) {
        try {
            scene_->Load([&config](engine::Scene& s) { scene::BuildGameScene(s, config); });
        } catch (const platform::AssetError&) {
            throw;
        } catch (const std::runtime_error& e) {
            // A sound the scene names that cannot be loaded.
            throw platform::AssetError(e.what());
        }
    }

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
    std::optional<AutoPlayer> autoPlayer_;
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
    const bool demoScene = DemoSceneWanted();
    SayWhatIsNotThereYet(options, demoScene);
    std::optional<scene::GameConfig> config;
    try {
        if (!demoScene) config = scene::LoadGameConfig(ConfigFolder(options));
    } catch (const scene::ConfigError& e) {
        std::cerr << "skyhop: " << e.what() << '\n';
        return kExitBadInput;
    }

    bool headless = options.headless;
    if (!headless && !platform::SdlPlatform::DisplayAvailable()) {
        std::cout << "skyhop: no display available: running headless" << std::endl;
        headless = true;
    }
    try {
        Game game(options, config ? &*config : nullptr, std::move(script), headless);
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
