// The monkey's invariants on the real game scene with null backends, each broken by the smallest change that
// shows it, and the monkey's script replaying its run exactly.

#include "app/Game.h"
#include "app/Invariants.h"
#include "app/Monkey.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/input/InputCollector.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "platform/SdlPlatform.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameStartWindow.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// The tests step the game one frame at a time and ask after each step whether an invariant is
// broken. Those on invariants first show the scene sound, then change one thing and read the
// message that comes back. Those on the monkey let it play, take its script and compare runs or
// scripts. The last test drives the full app::Game instead of the GameScene helper and looks at
// the report and recording it leaves in a temporary folder.
constexpr float kFrame = 1.0f / 60;

class GameScene {
public:
    explicit GameScene(std::uint32_t seed = 1) : platform_({.headless = true}) {
        config_ =
            scene::LoadGameConfig(std::filesystem::path(__FILE__).parent_path() / "../../assets/config");
        // Marks the first game as already played before the scene loads, so that the prompt does
        // not stand in the way of a run.
        store_.SetInt(skyhop::keys::kFirstGame, 1);
        scene_.SetStore(&store_);
        scene_.random.Seed(seed);
        scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
    }

    // One frame with whatever the feed puts in the input; the frame's broken invariant, if any.
    std::optional<std::string> Frame(const std::function<void(engine::InputCollector&)>& feed = {}) {
        // The feed has to write between BeginFrame and Fill: Fill hands the collected input to the
        // scene, and Step then plays the frame with it.
        input_.BeginFrame();
        if (feed) feed(input_);
        input_.Fill(scene_.input);
        scene_.Step(kFrame);
        // Sums unscaled time, so this clock does not depend on the game's time scale. It moves on
        // after the feed has read it, so the first frame is fed at 0.
        now_ += scene_.time.unscaledDeltaTime;
        return invariants_.Check(scene_, scene_.time.unscaledDeltaTime);
    }
    // Stops at the first frame that breaks an invariant and returns its message; nullopt means
    // that every frame held.
    std::optional<std::string> Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (auto broken = Frame()) return broken;
        }
        return std::nullopt;
    }
    // A failed ASSERT here leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void StartRun() {
        ASSERT_EQ(Play(1), std::nullopt);
        skyhop::GUIManager::Instance()->StartWindow->Btn_StartGame();
        ASSERT_EQ(Play(3), std::nullopt);
        ASSERT_TRUE(Game().player->ActiveInHierarchy()) << "a run is on";
    }

    skyhop::GameManager& Game() const { return *skyhop::GameManager::Instance(); }
    engine::Scene& Scene() { return scene_; }
    double Now() const { return now_; }
    // The mouse that the monkey's and a script's pointer commands press.
    platform::SdlPlatform& Mouse() { return platform_; }

private:
    platform::SdlPlatform platform_;
    scene::GameConfig config_;
    // The scene is given this store's address, so the store is declared first and destroyed after
    // it.
    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    // One checker serves the whole game, as a rule such as the time a window is out of reach spans
    // many frames.
    app::Invariants invariants_;
    double now_ = 0;
};

engine::GameObject* Find(engine::Scene& scene, const std::string& name) {
    engine::GameObject* found = nullptr;
    scene.ForEachObject([&](engine::GameObject& o) {
        // The walk visits the remaining objects too, so the null test is what keeps the first
        // match; with no match the result is null.
        if (found == nullptr && o.Name() == name) found = &o;
    });
    return found;
}

TEST(Invariants, HoldThroughARun) {
    GameScene game;
    game.StartRun();
    EXPECT_EQ(game.Play(5), std::nullopt);
}

TEST(Invariants, ANegativeBalanceBreaksOne) {
    GameScene game;
    // A sound frame first shows that the message below comes from the withdrawal.
    ASSERT_EQ(game.Frame(), std::nullopt);
    skyhop::GUIManager::Instance()->SaveCoinNumber(false, -1000);
    const auto broken = game.Frame();
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(*broken, "the coin balance is -500");
}

TEST(Invariants, ANanPositionBreaksOne) {
    GameScene game;
    game.StartRun();
    game.Game().player->transform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    const auto broken = game.Frame();
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find(" is at (nan"), std::string::npos) << *broken;
}

TEST(Invariants, APlatformMissingDuringARunBreaksOne) {
    GameScene game;
    game.StartRun();
    engine::GameObject* tile = nullptr;
    game.Scene().ForEachObject([&](engine::GameObject& o) {
        // The tile must be active: switching off one that is already inactive would leave the
        // count of live platforms at 60.
        if (tile == nullptr && o.CompareTag("Tile") && o.ActiveInHierarchy()) tile = &o;
    });
    ASSERT_NE(tile, nullptr);
    tile->SetActive(false);
    const auto broken = game.Frame();
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(*broken, "59 live platforms during a run, not 60");
}

// A window slides in and out of view, so a short time out of reach is no fault; a window left there is.
TEST(Invariants, AWindowShownOutOfReachBreaksOneOnlyOnceItStaysThere) {
    GameScene game;
    engine::GameObject& start = *Find(game.Scene(), scene::kStartWindowName);
    auto& rect = *start.GetComponent<engine::RectTransform>();
    rect.anchoredPosition.x += 5000;
    EXPECT_EQ(game.Play(app::Invariants::kStuckSeconds - 1), std::nullopt);
    rect.anchoredPosition.x -= 5000;
    EXPECT_EQ(game.Play(1), std::nullopt) << "back in reach: the count starts again";
    rect.anchoredPosition.x += 5000;
    // Play returns at the first frame that breaks the rule, so the message gives the time reached
    // by then, not the length of the whole stretch.
    const auto broken = game.Play(app::Invariants::kStuckSeconds + 1);
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("StartWindow has shown out of reach for 12"), std::string::npos) << *broken;
}

// How a game stands: what a replay must reach again.
struct Outcome {
    skyhop::GameState state;
    int score;
    int coins;
    int runs;
    engine::Vec3 hero;
};

Outcome OutcomeOf(const GameScene& game) {
    const skyhop::GUIManager& ui = *skyhop::GUIManager::Instance();
    // The values follow the order of Outcome's fields; score, coins and runs are all int, so a
    // swap would still compile.
    return {game.Game().GameState, ui.thisScore, ui.CoinAllNumber(), game.Game().RunsStarted(),
            game.Game().player->transform().Position()};
}

// What the monkey gives the game is what its script gives a second game: the two runs end alike. The first
// game is gone before the second loads, as the managers are one of a kind.
TEST(Monkey, ItsScriptReplaysItsRun) {
    constexpr long kEvents = 600;
    std::string script;
    // Counted so that the second game can be stepped through exactly as many frames as the first.
    long frames = 0;
    Outcome played{};
    {
        GameScene game;
        app::Monkey monkey(kEvents, 7, 1);
        while (!monkey.Finished()) {
            // The script is printed on failure, so the events that led to the broken invariant can
            // be read from the test's output.
            ASSERT_EQ(game.Frame([&](engine::InputCollector& in) {
                monkey.Play(game.Now(), game.Scene(), in, game.Mouse());
            }),
                      std::nullopt)
                << monkey.Script();
            ++frames;
        }
        EXPECT_EQ(monkey.EventsStarted(), kEvents);
        script = monkey.Script();
        played = OutcomeOf(game);
    }

    GameScene replayed;
    app::ScriptRunner runner(app::ParseScript(script, "monkey.txt"), "monkey.txt");
    for (long frame = 0; frame < frames; ++frame)
        replayed.Frame([&](engine::InputCollector& in) {
            // The second game's clock also starts at 0, so the script's commands meet the same
            // times as in the first.
            runner.Apply(replayed.Now(), in, replayed.Scene(), replayed.Mouse());
        });
    // A script with commands left over would mean that the replay had fallen behind.
    EXPECT_TRUE(runner.Finished());

    const Outcome again = OutcomeOf(replayed);
    EXPECT_EQ(again.state, played.state);
    EXPECT_EQ(again.score, played.score);
    EXPECT_EQ(again.coins, played.coins);
    EXPECT_EQ(again.runs, played.runs);
    EXPECT_EQ(again.hero, played.hero);
}

TEST(Monkey, TheSameSeedGivesTheSameEvents) {
    const auto script = [](std::uint32_t seed) {
        // Each call makes and drops its own game, with the scene's seed at 1 every time, so only
        // the monkey's seed can make the scripts differ.
        GameScene game;
        app::Monkey monkey(150, seed, 1);
        while (!monkey.Finished())
            game.Frame(
                [&](engine::InputCollector& in) { monkey.Play(game.Now(), game.Scene(), in, game.Mouse()); });
        return monkey.Script();
    };
    EXPECT_EQ(script(3), script(3));
    EXPECT_NE(script(3), script(4));
}

} // namespace

// The whole frame loop: the monkey's events reach the game, a broken invariant stops it after that frame, and
// its replay is the recording, kept beside the report, and the report says why the run ended.
TEST(MonkeyGame, StopsAtTheFrameThatBreaksAnInvariantWithItsReplay) {
    // The process id keeps test processes running side by side out of each other's folder, and
    // remove_all clears what an earlier process with the same id left.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skyhop-monkey-game-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.dataDir = data;
    options.seed = 5;
    options.monkey = 100000;
    options.reportFile = data / "report.json";
    // The game is handed this object's address, so it lives outside the block and outlasts the
    // game.
    const scene::GameConfig config =
        scene::LoadGameConfig(std::filesystem::path(__FILE__).parent_path() / "../../assets/config");
    {
        app::Game game(options, &config, {}, true);
        // The streamed message is evaluated only on failure, when there is an invariant to
        // dereference.
        for (int frame = 0; frame < 120; ++frame)
            ASSERT_EQ(game.Frame(), std::nullopt) << *game.BrokenInvariant();
        skyhop::GUIManager::Instance()->SaveCoinNumber(false, -1'000'000);
        EXPECT_EQ(game.Run().reason, app::ExitReason::Invariant) << "the next frame ends the run";
        std::ifstream report(*options.reportFile);
        EXPECT_EQ(nlohmann::json::parse(report)["exit"], "invariant");
        ASSERT_TRUE(game.BrokenInvariant().has_value());
        // Only the start is matched, as the amount depends on the coins held by then.
        EXPECT_EQ(game.BrokenInvariant()->rfind("the coin balance is -", 0), 0u) << *game.BrokenInvariant();
        // The replay is the session's recording, kept beside the report too.
        const std::string replay = game.MonkeyReplay();
        EXPECT_NE(replay.find("replay with: skyhop --headless --script THIS_FILE"), std::string::npos)
            << replay;
        const app::ScriptFile read = app::ReadScript(replay, "replay.txt");
        ASSERT_TRUE(read.recording.has_value());
        EXPECT_TRUE(read.notes.empty()) << read.notes.front();
        EXPECT_EQ(read.recording->header.seed, 5u);
        // The 120 frames stepped by hand and the one that Run plays before it stops.
        EXPECT_EQ(read.recording->steps.size(), 121u) << "every frame played";
        ASSERT_EQ(game.RecordingFile(), data / "report.recording");
        std::ifstream kept(data / "report.recording");
        const std::string keptText{std::istreambuf_iterator<char>(kept), {}};
        // The replay may go on after the recording's text, so only its beginning is compared.
        EXPECT_TRUE(replay.starts_with(keptText)) << keptText;
    }
    std::filesystem::remove_all(data);
}
