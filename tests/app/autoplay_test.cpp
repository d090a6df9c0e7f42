// The session autoplayer on the real game scene with null backends: it plays run after run by pressing the
// interface's buttons, and holds no finger or key where nothing is to be steered.

#include "app/AutoPlayer.h"
#include "engine/input/InputCollector.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// Each test loads the game scene over an in-memory store and steps it in sixtieths of a second,
// with the autoplayer as the source of touches and keys. Frame lets the autoplayer fill the input,
// checks that input and only then steps the scene. Build has to come before Play, since the
// managers are reached through their Instance pointers.
constexpr float kFrame = 1.0f / 60;
constexpr int kSeed = 1;

scene::GameConfig ShippedConfig() {
    return scene::LoadGameConfig(std::filesystem::path(__FILE__).parent_path() / "../../assets/config");
}

// The hero's start jump falls short of the lowest platform, however it is steered: every run ends soon.
scene::GameConfig FallShortConfig() {
    scene::GameConfig config = ShippedConfig();
    skyhop::TileData_SO& tiles = config.tileData;
    // With the other five weights at zero only the once-jump kind can be drawn, and a platform at
    // height y is followed by one between y + 0.005 and y + 0.01.
    tiles.normal_Weights = tiles.broken_Weights = tiles.Superjump_Weights = 0;
    tiles.Homove_Weights = tiles.Vemove_Weights = 0;
    tiles.Oncejump_BornPosMin = 0.005f;
    tiles.Oncejump_BornPosMax = 0.01f;
    config.hatSpawnProbability = 0;
    config.rocketSpawnProbability = 0;
    skyhop::InitializationGame& h = config.heroes;
    // All six heroes get the same jump, so the result does not hang on which one is in play. The
    // right-hand side is built before it is assigned, which lets each hero keep its own MoveSpeed.
    for (skyhop::HeroStats* hero : std::initializer_list<skyhop::HeroStats*>{&h.Fox, &h.Cat, &h.Dinosaur,
                                                                             &h.Rabbit, &h.Penguin, &h.Ghost})
        *hero = {.Gravity = 2.5f, .JumpForce = 7.75f, .CoinProbability = 0, .MoveSpeed = hero->MoveSpeed};
    return config;
}

class AutoPlay : public ::testing::Test {
protected:
    void Build(const scene::GameConfig& config, int mode) {
        config_ = config;
        store_.SetInt(skyhop::keys::kOperationMode, mode);
        scene_.SetStore(&store_);
        scene_.random.Seed(kSeed);
        scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
    }

    // One frame; the input the autoplayer gives while no run is to be steered (as it saw the game before
    // the step) must hold no finger and no key.
    void Frame() {
        // Taken before the step, because the step itself may end the run or hide the HUD.
        const bool steerable = Game().GameState == skyhop::GameState::Game && HudShown();
        input_.BeginFrame();
        player_.Play(scene_, input_);
        input_.Fill(scene_.input);
        if (!steerable) {
            const engine::InputState& in = scene_.input;
            // A finger lifted in this frame is still listed, as Ended or Canceled, and counts as
            // released.
            for (const engine::Touch& touch : in.touches) {
                EXPECT_TRUE(touch.phase == engine::TouchPhase::Ended ||
                            touch.phase == engine::TouchPhase::Canceled)
                    << "a finger held at " << scene_.time.time << " s";
            }
            EXPECT_FALSE(in.leftKey || in.rightKey) << "a key held at " << scene_.time.time << " s";
        }
        scene_.Step(kFrame);
    }

    void Play(float seconds) {
        // The quotient is cut to a whole number, so 5 s is about 300 frames and rounding may make
        // it one fewer.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame)
            Frame();
    }

    skyhop::GameManager& Game() const { return *skyhop::GameManager::Instance(); }
    bool HudShown() const {
        return skyhop::GUIManager::Instance()->GameWindow->gameObject().ActiveInHierarchy();
    }

    scene::GameConfig config_;
    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    app::AutoPlayer player_;
};

TEST_F(AutoPlay, StartsDeclinesThePromptAndRestartsRunAfterRun) {
    for (const int mode : {skyhop::Player::kSlidingMode, skyhop::Player::kClickMode}) {
        SCOPED_TRACE(mode);
        // Clears the answer stored under the previous mode, so the prompt comes up again; it must
        // precede Build, which stores the mode.
        store_.DeleteAll();
        Build(FallShortConfig(), mode);
        Play(20);
        EXPECT_GE(Game().RunsStarted(), 3);
        EXPECT_EQ(store_.GetInt(skyhop::keys::kFirstGame, 0), 1) << "the prompt was shown and answered";
    }
}

TEST_F(AutoPlay, LeavesAPausedRunPausedWithNothingHeld) {
    for (const int mode : {skyhop::Player::kSlidingMode, skyhop::Player::kClickMode}) {
        SCOPED_TRACE(mode);
        store_.DeleteAll();
        store_.SetInt(skyhop::keys::kFirstGame, 1);
        Build(ShippedConfig(), mode);
        Play(5);
        ASSERT_EQ(Game().GameState, skyhop::GameState::Game) << "climbing";
        skyhop::GUIManager::Instance()->GameWindow->Btn_PauseGame();
        // These frames also go through the check in Frame, which allows no held finger or key
        // while the state is Pause.
        Play(2);
        EXPECT_EQ(Game().GameState, skyhop::GameState::Pause)
            << "continuing is left to the person who paused";
        skyhop::GUIManager::Instance()->GameWindow->Btn_ContinueGame();
        const int before = skyhop::GUIManager::Instance()->thisScore;
        Play(5);
        EXPECT_GT(skyhop::GUIManager::Instance()->thisScore, before) << "climbing again";
    }
}

} // namespace
