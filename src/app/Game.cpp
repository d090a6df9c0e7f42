/*
 * Owns a session from start-up to exit outputs. The constructor opens platform, audio and store,
 * builds the scene, checks its sprites and starts the recording; Run then repeats Frame until it
 * gives a reason to stop, writes the outputs and closes the recording with a comment. Each frame
 * gathers input from the platform, a script, the demo player or the monkey, records it, steps the
 * scene and draws if someone will see it. The frame count and the seconds played, raised once per
 * step, drive scripts, replays and the time limit.
 */
#include "app/Game.h"

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/audio/AudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "game/StoredSettings.h"
#include "pickups/Enemy.h"
#include "platform/AssetPaths.h"
#include "platform/DataDir.h"
#include "platform/OpenAlAudio.h"
#include "player/Player.h"
#include "scene/DemoScene.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/UIstartGameAni.h"
#include "world/RandomBG.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace app {
namespace {

// The monkey's draws without --seed, which seeds the game the same way.
constexpr std::uint32_t kMonkeySeed = 1;

// The recording kept beside a report when the session fails: report.json gives report.recording.
std::filesystem::path RecordingBeside(const std::filesystem::path& report) {
    // A report that itself ends in .recording must not be overwritten, so the ending is added a
    // second time: run.recording gives run.recording.recording.
    std::filesystem::path recording = std::filesystem::path(report).replace_extension(".recording");
    if (recording == report) recording += ".recording";
    return recording;
}

std::filesystem::path DataFolder(const Options& o) {
    return o.dataDir ? *o.dataDir : platform::DefaultDataDir();
}

// Without a usable folder the game still runs, on a store in memory that carries the reason;
// nothing saved then outlasts the process.
engine::KeyValueStore OpenStore(const Options& o) {
    const std::filesystem::path folder = DataFolder(o);
    if (folder.empty()) return engine::KeyValueStore::InMemory("no data folder on this system");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return engine::KeyValueStore::InMemory("cannot create " + folder.string() + " (" + error.message() +
                                               ")");
    }
    return engine::KeyValueStore(folder / "prefs.sqlite3", skyhop::keys::AllKeys());
}

template <class Sprites> void InsertAll(std::set<std::string>& into, const Sprites& sprites) {
    into.insert(sprites.begin(), sprites.end());
}

// Loads every sprite the scene names once, shown or held for later, so a missing or broken file stops the
// game before its first frame.
void CheckSprites(const engine::Scene& scene, platform::SdlRenderBackend& backend) {
    // A set, so that a sprite shared by many objects is loaded once.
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
    // An empty name stands for no file, so there is nothing to check.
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

// Whether anything of the object shows: a graphic that is drawn and not fully clear, in it or below it.
bool DrawsSomething(const engine::GameObject& object) {
    // Each level checks only its own switch, so an inactive child hides its whole branch; whether
    // the parents above are active is for the caller to ask.
    if (!object.ActiveSelf()) return false;
    for (const engine::Graphic* graphic : object.Components<engine::Graphic>()) {
        if (graphic->Enabled() && graphic->color.a > 0) return true;
    }
    const auto& children = object.Children();
    return std::any_of(children.begin(), children.end(),
                       [](const engine::GameObject* child) { return DrawsSomething(*child); });
}

// A window counts as visible while it is shown and draws something: an emptied one (a hint whose clip has
// ended) is not listed.
bool WindowShows(const engine::Scene& scene, const char* name) {
    // Several objects may bear the name; one that shows is enough, and after it the tests are
    // skipped although the walk goes on.
    bool shows = false;
    scene.ForEachObject([&](engine::GameObject& o) {
        shows = shows || (o.Name() == name && o.ActiveInHierarchy() && DrawsSomething(o));
    });
    return shows;
}

// The run as the game sees it; the demo scene has no game and leaves the report's defaults.
void ReportGame(const engine::Scene& scene, Report& report) {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    if (game == nullptr) return;
    report.state = StateName(game->GameState);
    if (const skyhop::GUIManager* ui = skyhop::GUIManager::Instance()) {
        report.score = ui->thisScore;
        report.best = ui->bestScore;
        report.runCoins = ui->thisTimeCoinNumber;
        report.coins = ui->CoinAllNumber();
    }
    // With no hero object the position and the alive flag keep the report's defaults.
    if (const engine::GameObject* hero = game->player.Get()) {
        const engine::Vec3 position = hero->transform().Position();
        report.heroX = position.x;
        report.heroY = position.y;
        const auto* player = hero->GetComponent<skyhop::Player>();
        report.heroAlive = hero->ActiveInHierarchy() && player != nullptr && !player->playerIsDead;
    }
    for (const char* window : scene::kWindowNames) {
        if (WindowShows(scene, window)) report.visibleWindows.emplace_back(window);
    }
}

// What the file holds, which is what the next launch reads: a value the game holds but could not save is not
// in it. Keys and texts that are not UTF-8 are escaped, as JSON must be.
nlohmann::json StoreAsJson(const engine::KeyValueStore& store) {
    nlohmann::json json = nlohmann::json::object();
    // When the file's contents cannot be had, the report gets an empty object rather than no store
    // at all.
    for (const auto& [key, value] : store.FileContents().value_or(engine::KeyValueStore::FileEntries{})) {
        nlohmann::json& slot = json[engine::EscapeInvalidUtf8(key)];
        if (const std::string* text = std::get_if<std::string>(&value)) {
            slot = engine::EscapeInvalidUtf8(*text);
        } else {
            // Texts were dealt with above, so a number arrives here and goes into the JSON in its
            // own type.
            std::visit([&slot](auto number) { slot = number; }, value);
        }
    }
    return json;
}

} // namespace

// The assets folder is looked up only without --config, so a launch with its own set-up folder
// cannot fail here for want of one.
scene::GameConfig LoadConfig(const Options& options) {
    return scene::LoadGameConfig(options.configDir ? *options.configDir : platform::AssetRoot() / "config");
}

// Makes the backend the current one for as long as this object lives; the destructor leaves none
// current, so no pointer to a destroyed backend stays behind.
Game::AudioInstall::AudioInstall(engine::AudioBackend* backend) {
    engine::AudioBackend::SetCurrent(backend);
}

Game::AudioInstall::~AudioInstall() {
    engine::AudioBackend::SetCurrent(nullptr);
}

// A null config selects the demo scene; otherwise the set-up is copied, so the caller's need not
// outlive this call. The store's digest is taken before any scene is loaded, so it describes the
// store as the session found it, which is what a replay has to start from.
Game::Game(const Options& options, const scene::GameConfig* config, ScriptFile script, bool headless)
    : options_(options), config_(config != nullptr ? std::optional(*config) : std::nullopt),
      headless_(headless), platform_({headless, options.size ? static_cast<int>(options.size->x) : 0,
                                      options.size ? static_cast<int>(options.size->y) : 0}),
      backend_(platform_), audio_(platform::OpenAudio(headless)), audioInstall_(audio_.get()),
      store_(OpenStore(options)), startingStore_(StoreDigest(store_.AllEntries())) {
    // The members are already up here, so the loading time counts the work of this body: script,
    // scene and sprites.
    const auto launched = std::chrono::steady_clock::now();
    // The scale from window to output pixels, measured on a sample point: if 1000 becomes 2000,
    // the factor is 2.
    const float windowToOutput = (platform_.WindowToOutput({1000, 1000}) / 1000.0f).x;
    if (options.script) {
        replay_ = std::move(script.recording);
        runner_.emplace(std::move(script.commands), options.script->string(), windowToOutput);
    }
    scene_ = std::make_unique<engine::Scene>();
    // Store, seed, clock and screen size are set before the scene loads, so whatever reads them
    // while it is built finds this session's values.
    scene_->SetStore(&store_);
    if (options.seed) scene_->random.Seed(*options.seed);
    scene_->clock.Start(options.now.value_or(engine::SystemLocalNow()));
    scene_->input.screenSize = platform_.OutputSize();
    // The demo scene gets neither the demo player nor the monkey, even when the options ask for
    // them.
    if (!config_) {
        scene_->Load(scene::BuildDemoScene);
    } else {
        LoadGame();
        if (options.autoplay) autoPlayer_.emplace();
        if (options.monkey)
            monkey_.emplace(*options.monkey, options.seed.value_or(kMonkeySeed), windowToOutput);
    }
    // The cache folder is named before the sprites are checked, so that the checks can already use
    // it; without a data folder there is no cache.
    if (const std::filesystem::path data = DataFolder(options); !data.empty())
        backend_.KeepRastersIn(data / "sprite-cache");
    CheckSprites(*scene_, backend_);
    // Restarted after loading, or a window's first step would be as long as the loading took.
    lastFrame_ = std::chrono::steady_clock::now();
    // A replay takes the recorded loading time instead of its own, so the clock feed starts from
    // the same figure however fast this machine loads.
    loadingMicros_ =
        replay_ ? replay_->header.loadingMicros
                : std::chrono::duration_cast<std::chrono::microseconds>(lastFrame_ - launched).count();
    clockFeed_ = ClockFeed(loadingMicros_);
    if (replay_) CompareWithRecording(replay_->header);
    // Last, because the header holds the scene's launch clock and the loading time, both set
    // above.
    StartRecording();
}

// Describes this session both for a new recording and for the comparison with a replayed one. It
// reads the scene's clock and the loading time, so the scene must exist and loadingMicros_ be set.
// An empty config text means the shipped set-up.
RecordingHeader Game::HeaderNow() const {
    const engine::Vec2 size = platform_.OutputSize();
    return {.version = SKYHOP_VERSION,
            .seed = options_.seed.value_or(kMonkeySeed),
            .width = static_cast<int>(size.x),
            .height = static_cast<int>(size.y),
            .mode = ModeName(skyhop::stored::OperationMode(store_)),
            .clock = scene_->clock.AtLaunch(),
            .config = options_.configDir ? options_.configDir->string() : "",
            .store = startingStore_,
            .autoplay = options_.autoplay,
            .window = !headless_,
            .loadingMicros = loadingMicros_};
}

// The first match decides: the file asked for, else one beside the report, else, for a monkey, a
// recording without a file that MonkeyReplay reads back. A recorder that cannot be made costs the
// recording, not the session.
void Game::StartRecording() {
    const RecordingHeader header = HeaderNow();
    try {
        if (options_.recordFile) {
            recorder_ = std::make_unique<Recorder>(*options_.recordFile, header);
        } else if (options_.reportFile) {
            recorder_ = std::make_unique<Recorder>(RecordingBeside(*options_.reportFile), header);
            // Marks the file as one nobody asked for by name, which EndRecording removes unless
            // the session failed. Set only once the recorder exists.
            recordingBesideReport_ = true;
        } else if (monkey_) {
            recorder_ = std::make_unique<Recorder>(header);
        }
    } catch (const std::runtime_error& e) {
        engine::Log(std::string(e.what()) + ": the session is not recorded");
        return;
    }
    if (!recorder_) return;
    input_.SetListener(recorder_.get());
    // A recording without a file has nothing for a crash to leave behind, so it needs no signal
    // note.
    if (!recorder_->File().empty()) signalNote_.emplace(recorder_->Descriptor(), recorder_->File().string());
}

// Differences are only logged and the replay goes on, since a session may still play well enough
// on another version or screen.
void Game::CompareWithRecording(const RecordingHeader& recorded) const {
    const RecordingHeader now = HeaderNow();
    const std::string from = "replay: " + options_.script->string() + ": ";
    if (replay_->format > kRecordingFormat)
        engine::Log(from + "written in a later recording format (" + std::to_string(replay_->format) +
                    "); what this game reads of it plays");
    if (recorded.version != now.version)
        engine::Log(from + "recorded by skyhop " + recorded.version + ", this is " + now.version +
                    ": it plays as far as this game reads it, and may part from the recorded session");
    // The mode is read from the store, so a differing store is reported alone; the mode is
    // compared only when the digests agree.
    if (recorded.store != now.store)
        engine::Log(from + "the store differs from the one the session started with (digest " + now.store +
                    ", recorded " + recorded.store +
                    "); --data-dir a copy of the recorded store replays it "
                    "exactly");
    else if (recorded.mode != now.mode)
        engine::Log(from + "recorded in the " + recorded.mode + " mode, this store's is " + now.mode);
    // Logs one line when the two texts differ: seeds 7 and 1 give "recorded with the seed 7,
    // replayed with 1".
    const auto differs = [&](const char* what, const std::string& was, const std::string& is) {
        if (was != is) engine::Log(from + "recorded with " + what + " " + was + ", replayed with " + is);
    };
    differs("the seed", std::to_string(recorded.seed), std::to_string(now.seed));
    differs("the screen", std::to_string(recorded.width) + "x" + std::to_string(recorded.height),
            std::to_string(now.width) + "x" + std::to_string(now.height));
    differs("the clock", engine::FormatDateTime(recorded.clock), engine::FormatDateTime(now.clock));
    differs("the set-up folder", recorded.config.empty() ? "shipped" : recorded.config,
            now.config.empty() ? "shipped" : now.config);
    differs("the demo player", recorded.autoplay ? "on" : "off", now.autoplay ? "on" : "off");
}

// Gives nothing when there is no recorder and when the recording has no file.
std::optional<std::filesystem::path> Game::RecordingFile() const {
    if (!recorder_ || recorder_->File().empty()) return std::nullopt;
    return recorder_->File();
}

// The scene goes first: its components still reach the store and the audio backend as they go.
Game::~Game() {
    scene_.reset();
}

const char* ExitName(ExitReason reason) {
    switch (reason) {
    case ExitReason::Quit:
        return "quit";
    case ExitReason::ScriptError:
        return "script error";
    case ExitReason::WindowClosed:
        return "window closed";
    case ExitReason::Invariant:
        return "invariant";
    case ExitReason::Until:
        break;
    }
    return "until";
}

// A script failure ends the loop like any other reason, so the outputs are still written and the
// recording still gets its ending. Other exceptions pass through to the caller.
Ending Game::Run() {
    Ending ending;
    try {
        std::optional<ExitReason> reason;
        while (!(reason = Frame())) {
        }
        ending.reason = *reason;
    } catch (const ScriptFailure& e) {
        ending.reason = ExitReason::ScriptError;
        ending.scriptError = e.what();
    }
    ending.outputsWritten = WriteExitOutputs(ending.reason);
    EndRecording(ending);
    return ending;
}

void Game::EndRecording(const Ending& ending) {
    if (!recorder_) return;
    std::string how =
        std::string("ended: ") + ExitName(ending.reason) + " after " + std::to_string(frames_) + " frames";
    if (ending.reason == ExitReason::ScriptError) how += ": " + ending.scriptError;
    if (ending.reason == ExitReason::Invariant && brokenInvariant_) how += ": " + *brokenInvariant_;
    recorder_->Comment(how);
    // A recording asked for by name is kept however the session ended.
    if (!recordingBesideReport_) return;
    // A closed window, a quit or a reached time limit is a normal ending, after which the file
    // beside the report goes.
    const bool failed = ending.reason == ExitReason::ScriptError || ending.reason == ExitReason::Invariant;
    if (failed) {
        std::cerr << "skyhop: the recording of this session is kept in " << recorder_->File().string()
                  << "; --script replays it\n";
        return;
    }
    // The note goes before the file, or a later crash would name a recording that is no longer
    // there.
    signalNote_.reset();
    std::error_code error;
    // The error_code form does not throw, so a file that cannot be removed does not spoil the
    // exit.
    std::filesystem::remove(recorder_->File(), error);
}

// Fills input_ for one frame, or returns a reason to stop before the scene is stepped. Platform
// events come first, then the script, the demo player and the monkey, so each later source acts on
// what the earlier ones left.
std::optional<ExitReason> Game::GatherInput(ScriptRunner::Actions& actions) {
    if (replay_) {
        // Nothing of the platform's plays into a replay, but closing its window ends it.
        platformInputInReplay_.BeginFrame();
        // The events go to a collector of their own, so a hand on the mouse cannot change the
        // replay.
        if (platform_.PumpEvents(platformInputInReplay_).quit) return ExitReason::WindowClosed;
        // A replay is applied by frame number, a hand-written script by the seconds played.
        actions = runner_->ApplyFrame(frames_, input_);
    } else {
        if (platform_.PumpEvents(input_).quit) {
            // The recording notes the closing too, so that its replay ends at the same place.
            if (recorder_) recorder_->Command("close");
            return ExitReason::WindowClosed;
        }
        if (runner_) actions = runner_->Apply(seconds_, input_, *scene_, platform_);
    }
    if (actions.close) {
        if (recorder_) recorder_->Command("close");
        return ExitReason::WindowClosed;
    }
    // The recorder does not hear the demo player: the header says whether it was on, and a replay
    // started with --autoplay plays it anew. Recording its input as well would play it twice.
    input_.SetListener(nullptr);
    if (autoPlayer_) autoPlayer_->Play(*scene_, input_);
    input_.SetListener(recorder_.get());
    // The monkey plays with the listener back in place, because its events must be in the
    // recording that MonkeyReplay prints.
    if (monkey_) monkey_->Play(seconds_, *scene_, input_, platform_);
    if (actions.quit && recorder_) recorder_->Command("quit");
    return std::nullopt;
}

FrameStep Game::NextStep() {
    // The recorded step for this frame, so the scene moves by the same amounts whatever time
    // really passes.
    if (replay_) return replay_->steps[static_cast<std::size_t>(frames_)];
    // A headless frame is a fixed step: only a window's frame reads the clock.
    if (headless_) return FrameStep{};
    const auto now = std::chrono::steady_clock::now();
    // Cut to whole microseconds: of 16,666.7 passed, 16,666 are played and the clock mark moves by
    // just as much, leaving 0.7 for the next frame.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrame_);
    lastFrame_ += micros; // what is left of a microsecond counts in the next frame
    return FrameStep{.fixed = false, .micros = micros.count()};
}

// One frame in a fixed order: input, recording, clock, step, counters, drawing, reasons to stop. A
// value ends the session; nullopt asks for another frame.
std::optional<ExitReason> Game::Frame() {
    // The sprite checks and the first frame's cache writes wait until that frame is shown: they run before
    // the second frame's step, or at exit.
    if (frames_ == 1) backend_.FinishSpriteChecks();
    input_.BeginFrame();
    ScriptRunner::Actions actions;
    // Stopping here leaves the frame unstepped and uncounted, and no step is recorded for it.
    if (const std::optional<ExitReason> stop = GatherInput(actions)) return stop;
    input_.Fill(scene_->input);

    const FrameStep step = NextStep();
    // Closes the frame in the recording after its input and before the scene runs, so a failure
    // inside the step comes after the frame that led to it.
    if (recorder_) recorder_->EndFrame(step);
    // seconds_ is still the time before this frame here; it grows only after the step.
    scene_->clock.SetElapsed(clockFeed_.Elapsed(step, seconds_));
    scene_->Step(step.Seconds());
    if (LayoutReadBetweenSteps()) engine::Canvas::LayOutShown(*scene_, canvases_);
    CountRuns();
    platform_.SetTextInputActive(scene_->input.textInputActive);
    platform_.SetScreenNeverSleeps(scene_->screenNeverSleeps);
    if (scene_->rumble.milliseconds > 0)
        platform_.Gamepads().Rumble(scene_->rumble.strength, scene_->rumble.milliseconds);
    // Cleared after use, so one request shakes the gamepad once and not in every frame that
    // follows.
    scene_->rumble = {};
    // From here on frames_ includes the current frame: the test for 1 below means the first frame,
    // while the one at the top of this method means the second.
    ++frames_;
    // Unscaled time, so slowing or stopping the game's own time does not hold back scripts or
    // --until.
    seconds_ += scene_->time.unscaledDeltaTime;
    if (monkey_) brokenInvariant_ = invariants_.Check(*scene_, scene_->time.unscaledDeltaTime);

    // Headless frames are drawn only for a screenshot or for the first-frame note; otherwise the
    // drawing is skipped.
    if (!headless_ || firstFrameNote_ || !actions.screenshots.empty()) {
        // Only the first frame drawn as a frame may be quick: a screenshot at exit or at a later frame shows
        // the full rasters.
        if (frames_ == 1) backend_.AllowQuickFirstFrame();
        RenderScene();
        for (const ScriptRunner::Screenshot& shot : actions.screenshots) {
            if (!backend_.SaveScreenshot(shot.file))
                runner_->Fail(shot.line, "screenshot: cannot save " + shot.file);
        }
        backend_.Present();
        // Written after Present, so the time covers the frame being shown, and dropped at once
        // because Write closes the descriptor.
        if (firstFrameNote_) {
            firstFrameNote_->Write();
            firstFrameNote_.reset();
        }
    }
    // When several reasons meet in one frame, a script's quit comes before a broken invariant, and
    // that before the time limit.
    if (actions.quit) return ExitReason::Quit;
    if (brokenInvariant_) return ExitReason::Invariant;
    if (TimeIsUp()) return ExitReason::Until;
    return std::nullopt;
}

// Shows the scene as the last step left it, without stepping; for callers that want headless
// frames drawn too.
void Game::Draw() {
    RenderScene();
    backend_.Present();
}

void Game::RenderScene() {
    // The first drawing is preceded by one rehearsal of the same draw through the backend; the
    // flag keeps it from being repeated at each frame.
    if (!rehearsed_) {
        backend_.Rehearse([this] { renderer_.Draw(*scene_, backend_); });
        rehearsed_ = true;
    }
    renderer_.Draw(*scene_, backend_);
}

// Returns false when a screenshot or report that was asked for could not be saved, and true when
// none was asked for.
bool Game::WriteExitOutputs(ExitReason reason) {
    // The controls listed are where the last frame left them.
    engine::Canvas::LayOutShown(*scene_, canvases_);
    bool written = true;
    if (options_.screenshotFile) {
        // Drawn anew, since the last headless frame may never have been drawn.
        RenderScene();
        written = backend_.SaveScreenshot(*options_.screenshotFile);
        backend_.Present();
    }
    backend_.FinishSpriteChecks();
    if (options_.reportFile) {
        Report report = MakeReport();
        report.exit = ExitName(reason);
        // WriteReport stands first in the condition, so the report is written even after a failed
        // screenshot, whose failure still shows in the result.
        written = WriteReport(report, *options_.reportFile) && written;
    }
    if (options_.listControls) std::cout << ListVisibleControls(*scene_);
    return written;
}

// The closing lines begin with #, like the recording's own comments, so the text can be saved and
// run as a script unchanged. Empty without a monkey or a recorder.
std::string Game::MonkeyReplay() const {
    if (!monkey_ || !recorder_) return {};
    return recorder_->Contents() + "# " + std::to_string(monkey_->EventsStarted()) +
           " monkey events; replay with: skyhop --headless --script THIS_FILE\n"
           "# from a copy of the store this run started with (--data-dir)\n";
}

// Reads the session as it stands; the exit name is left to the caller, which alone knows the
// reason.
Report Game::MakeReport() const {
    Report report;
    report.frames = frames_;
    report.seconds = seconds_;
    if (const engine::Camera* camera = engine::Camera::Main())
        report.cameraY = camera->transform().Position().y;
    report.store = StoreAsJson(store_);
    ReportGame(*scene_, report);
    report.runs = runsOfEarlierControllers_ + runsOfController_;
    return report;
}

void Game::LoadGame() {
    try {
        // Passed on as it is by its own handler, while other runtime errors are turned into an
        // AssetError, so that the caller meets one type for unusable assets.
        scene_->Load([this](engine::Scene& s) { scene::BuildGameScene(s, *config_); });
    } catch (const platform::AssetError&) {
        throw;
    } catch (const std::runtime_error& e) {
        // A sound the scene names that cannot be loaded.
        throw platform::AssetError(e.what());
    }
}

// Keeps the number of runs across scene reloads, each of which brings a new controller that counts
// from zero. After 3 runs under one controller and 2 under the next, the report gives 3 + 2 = 5.
// Called every frame, so the old controller's last count is already held when it is gone.
void Game::CountRuns() {
    const skyhop::GameManager* game = skyhop::GameManager::Instance();
    const engine::ObjectHandle controller =
        game != nullptr ? game->gameObject().Handle() : engine::ObjectHandle();
    if (controller != controller_) {
        runsOfEarlierControllers_ += runsOfController_;
        runsOfController_ = 0;
        controller_ = controller;
    }
    if (game != nullptr) runsOfController_ = game->RunsStarted();
}

// A player at a window, a script or the monkey may look for controls before the next step, so
// their places must be current; a plain headless run saves that work.
bool Game::LayoutReadBetweenSteps() const {
    return !headless_ || runner_ || monkey_;
}

// --until overrides all other limits. Without it a window stays open unless it shows a replay, and
// a headless run lasts as long as its script or monkey, or else kHeadlessDemoSeconds.
bool Game::TimeIsUp() const {
    if (options_.until) return seconds_ >= *options_.until;
    // A replay ends with the recording, in a window too.
    if (replay_) return frames_ >= static_cast<long>(replay_->steps.size()) && runner_->Finished();
    if (!headless_) return false;
    if (runner_) return runner_->Finished();
    if (monkey_) return monkey_->Finished();
    return seconds_ >= kHeadlessDemoSeconds;
}

} // namespace app
