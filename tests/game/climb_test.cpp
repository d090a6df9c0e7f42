// The whole climb on the real scene with null backends: the demo player steers through input only.

#include "app/DemoPlayer.h"
#include "engine/input/InputCollector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/OverWindow.h"
#include "world/ObjectManager.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec3;
using skyhop::GameState;
using skyhop::Player;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kSeed = 20240611;
constexpr int kPlatforms = 60;
constexpr Vec3 kHeroStart{0, -15, 0};
constexpr float kStartJump = 2;
constexpr int kStompPoints = 20;
constexpr int kFarScore = 300;        // hundreds of points: what a good demo player reaches
constexpr int kRecycles = 150;        // platforms that leave the view in the scoring check
constexpr int kDropScore = 100;       // the climb before the hero is steered out of every platform's way
constexpr long kMaxFrames = 60 * 900; // fifteen minutes of play
constexpr long kMaxFallFrames = 60 * 30;
constexpr float kMovedToTop = 20; // a platform that rises this far in one frame was placed anew on top
constexpr float kClearOfPlatforms = 0.15f; // inside the right edge: platforms stand at least 1.5 from it
constexpr int kStartCoins = 1000;
constexpr int kStartBest = 5;
constexpr float kRecyclerHalfHeight = 1;
constexpr float kLongFrame = 0.33f; // a window drag or a slow machine

scene::GameConfig ShippedConfig() {
    return scene::LoadGameConfig(SKYHOP_SOURCE_CONFIG);
}

// The shipped tuning without coins, hats and rockets, so only platforms (and the rules' fixed enemy chance)
// add to the score.
scene::GameConfig PlainConfig() {
    scene::GameConfig config = ShippedConfig();
    config.hatSpawnProbability = 0;
    config.rocketSpawnProbability = 0;
    skyhop::InitializationGame& h = config.heroes;
    for (skyhop::HeroStats* hero : std::initializer_list<skyhop::HeroStats*>{&h.Fox, &h.Cat, &h.Dinosaur,
                                                                             &h.Rabbit, &h.Penguin, &h.Ghost})
        hero->CoinProbability = 0;
    return config;
}

class Climb : public ::testing::Test {
protected:
    // Builds the game, shows the start screen for a frame and starts a run in the control mode.
    void Start(const scene::GameConfig& config, int mode, std::uint32_t seed = kSeed) {
        config_ = config;
        store_.SetInt(skyhop::keys::kFirstGame, 1); // no first-run prompt pausing the climb
        store_.SetInt(skyhop::keys::kOperationMode, mode);
        store_.SetInt(skyhop::keys::kCoinNumber, kStartCoins);
        store_.SetInt(skyhop::keys::kBestScore, kStartBest);
        scene_.SetStore(&store_);
        scene_.random.Seed(seed);
        scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
        Frame();
        Game().RestartGame(0);
    }

    void Frame(float seconds = kFrame) {
        input_.BeginFrame();
        demo_.Steer(scene_, input_);
        input_.Fill(scene_.input);
        scene_.Step(seconds);
    }

    // A frame with nobody steering.
    void Unsteered() {
        input_.BeginFrame();
        input_.Fill(scene_.input);
        scene_.Step(kFrame);
    }

    // Every shown object that the recycler should have met: below its top edge.
    std::vector<std::string> LeftBelowTheRecycler() const {
        const float top = Game().RecycleObj->transform().Position().y + kRecyclerHalfHeight;
        std::vector<std::string> left;
        scene_.ForEachObject([&](GameObject& o) {
            const bool recycled =
                o.CompareTag("Tile") || o.CompareTag("Coin") || o.CompareTag("Enemy") || o.CompareTag("Item");
            if (recycled && o.ActiveInHierarchy() && o.transform().Position().y < top)
                left.push_back(o.Tag() + " at " + std::to_string(o.transform().Position().y));
        });
        return left;
    }

    // Lets the demo player climb until the score reaches `score`, the run ends or time runs out.
    void ClimbTo(int score) {
        for (long frame = 0; frame < kMaxFrames && Score() < score && Game().GameState == GameState::Game;
             ++frame)
            Frame();
    }

    skyhop::GameManager& Game() const { return *skyhop::GameManager::Instance(); }
    Player& Hero() const { return *Game().player->GetComponent<Player>(); }
    int Score() const { return skyhop::GUIManager::Instance()->thisScore; }
    Vec3 CameraPosition() const { return Game()._camera->transform().Position(); }
    std::string Where() const {
        return "score " + std::to_string(Score()) + " after " + std::to_string(scene_.time.time) + " s";
    }

    // Every placed platform and its height.
    std::map<const GameObject*, float> PlatformHeights() const {
        std::map<const GameObject*, float> heights;
        for (const GameObject* object : Game().objectManager->gameObject().Children()) {
            if (object->ActiveInHierarchy() && object->GetComponent<skyhop::TileGrid>() != nullptr)
                heights[object] = object->transform().Position().y;
        }
        return heights;
    }

    int CountActive(const std::string& tag) const {
        int count = 0;
        scene_.ForEachObject(
            [&](GameObject& o) { count += o.ActiveInHierarchy() && o.CompareTag(tag) ? 1 : 0; });
        return count;
    }

    // Objects other than enemies and spider webs, which the rules' fixed enemy chance brings into any run.
    int ObjectsWithoutEnemies() const {
        int enemies = 0;
        scene_.ForEachObject(
            [&](GameObject& o) { enemies += o.CompareTag("Enemy") || o.CompareTag("ObjectDelete") ? 1 : 0; });
        return scene_.ObjectCount() - enemies;
    }

    // Enemies whose trigger went off since the last call while they stayed in play: stomped ones.
    int NewStomps() {
        int stomps = 0;
        scene_.ForEachObject([&](GameObject& o) {
            if (!o.CompareTag("Enemy") || !o.ActiveInHierarchy()) return;
            const bool touchable = o.GetComponent<engine::Collider2D>()->Enabled();
            const auto before = touchable_.find(&o);
            if (before != touchable_.end() && before->second && !touchable) ++stomps;
            touchable_[&o] = touchable;
        });
        return stomps;
    }

    // Tilts the hero toward x the shorter way round, gently near it.
    void TiltToward(float x) {
        constexpr float kMaxReading = 0.35f;
        constexpr float kWeakest = 0.06f; // just past the tilt's dead zone of 0.05
        constexpr float kThere = 0.03f;
        constexpr float kGain = 1.0f / 3;
        const float width = Game().rightEdge - Game().leftEdge;
        const float dx = std::remainder(x - Hero().transform().Position().x, width);
        float reading = std::clamp(dx * kGain, -kMaxReading, kMaxReading);
        if (std::abs(dx) < kThere)
            reading = 0;
        else if (std::abs(reading) < kWeakest)
            reading = std::copysign(kWeakest, dx);
        input_.Tilt(reading);
    }

    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    app::DemoPlayer demo_;
    scene::GameConfig config_;
    std::map<const GameObject*, bool> touchable_;
};

TEST_F(Climb, ARunStartsWithADoubleJumpFromBelowTheViewOverSixtyBarePlatforms) {
    Start(ShippedConfig(), Player::kSlidingMode);

    const Player& hero = Hero();
    EXPECT_EQ(hero.transform().Position(), kHeroStart);
    EXPECT_FLOAT_EQ(hero.Body().Velocity().y, kStartJump * config_.heroes.Fox.JumpForce / hero.Body().Mass());
    const auto platforms = PlatformHeights();
    EXPECT_EQ(platforms.size(), kPlatforms);
    for (const auto& [platform, height] : platforms)
        EXPECT_FALSE(platform->GetComponent<skyhop::TileGrid>()->isHaveItem) << "a platform at " << height;
    for (const char* tag : {"Coin", "Item", "Enemy"})
        EXPECT_EQ(CountActive(tag), 0) << tag;
}

class ClimbByMode : public Climb, public ::testing::WithParamInterface<int> {};

// Whether the frame's input is what a person playing in the mode could give: one sliding finger, a tilt
// reading a hand can hold, or the arrow keys, and nothing of the other modes.
::testing::AssertionResult InputOfMode(const engine::InputState& input, int mode) {
    constexpr float kMostTilt = 0.35f;
    const bool fingers = input.TouchCount() > 0;
    const bool keys = input.leftKey || input.rightKey;
    const bool tilt = input.accelerationX != 0;
    bool fits = false;
    switch (mode) {
    case Player::kSlidingMode:
        fits = input.TouchCount() <= 1 && !keys && !tilt;
        break;
    case Player::kTiltMode:
        fits = !fingers && !keys && std::abs(input.accelerationX) <= kMostTilt;
        break;
    default:
        fits = !fingers && !tilt && !input.pointerHeld;
        break;
    }
    if (fits) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << input.TouchCount() << " touches, keys " << input.leftKey << "/"
                                         << input.rightKey << ", tilt " << input.accelerationX;
}

TEST_P(ClimbByMode, TheDemoPlayerClimbsHundredsOfPointsAndTheCameraOnlyRises) {
    Start(ShippedConfig(), GetParam());
    const Vec3 start = CameraPosition();
    float lastY = start.y;
    for (long frame = 0; frame < kMaxFrames && Score() < kFarScore; ++frame) {
        Frame();
        ASSERT_TRUE(InputOfMode(scene_.input, GetParam())) << Where();
        if (Game().GameState != GameState::Game) break; // the game-over shake moves the camera
        const Vec3 camera = CameraPosition();
        ASSERT_GE(camera.y, lastY) << Where();
        ASSERT_EQ(camera.x, start.x) << Where();
        ASSERT_EQ(camera.z, start.z) << Where();
        lastY = camera.y;
    }
    EXPECT_GE(Score(), kFarScore) << Where();
    EXPECT_GT(lastY, start.y);
}

INSTANTIATE_TEST_SUITE_P(ControlModes, ClimbByMode,
                         ::testing::Values(Player::kSlidingMode, Player::kTiltMode, Player::kClickMode),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                             case Player::kSlidingMode:
                                 return std::string("Sliding");
                             case Player::kTiltMode:
                                 return std::string("Tilt");
                             default:
                                 return std::string("ClickAndKeys");
                             }
                         });

TEST_F(Climb, EachPlatformLeavingTheViewScoresOneAndGoesBackOnTopWithNothingCreated) {
    Start(PlainConfig(), Player::kSlidingMode);
    auto heights = PlatformHeights();
    int recycled = 0;
    int stomps = 0;
    int objectsAfterFirstRecycle = -1;
    for (long frame = 0; frame < kMaxFrames && recycled < kRecycles; ++frame) {
        Frame();
        if (Game().GameState != GameState::Game) break;
        const auto now = PlatformHeights();
        ASSERT_EQ(now.size(), kPlatforms) << Where();
        for (const auto& [platform, height] : now) {
            const auto before = heights.find(platform);
            ASSERT_NE(before, heights.end()) << "a platform that was not in the column before, " << Where();
            if (height > before->second + kMovedToTop) ++recycled;
        }
        heights = now;
        stomps += NewStomps();
        ASSERT_EQ(Score(), recycled + kStompPoints * stomps) << Where();
        if (recycled == 0) continue;
        if (objectsAfterFirstRecycle < 0) objectsAfterFirstRecycle = ObjectsWithoutEnemies();
        ASSERT_EQ(ObjectsWithoutEnemies(), objectsAfterFirstRecycle) << Where();
    }
    EXPECT_GE(recycled, kRecycles) << Where();
}

TEST_F(Climb, AFallOutOfViewEndsTheRunAndStoresTheCoinsAndTheBest) {
    Start(ShippedConfig(), Player::kTiltMode);
    ClimbTo(kDropScore);
    ASSERT_EQ(Game().GameState, GameState::Game) << Where();

    // Held just inside the right edge the hero is beside every platform, so it falls out of view.
    const float clear = Game().rightEdge - kClearOfPlatforms;
    for (long frame = 0; frame < kMaxFallFrames && Game().GameState == GameState::Game; ++frame) {
        input_.BeginFrame();
        TiltToward(clear);
        input_.Fill(scene_.input);
        scene_.Step(kFrame);
    }

    ASSERT_EQ(Game().GameState, GameState::Over) << Where();
    EXPECT_TRUE(Hero().playerIsDead);
    EXPECT_LT(Hero().transform().Position().y, CameraPosition().y - Game()._camera->HalfHeight());
    const skyhop::GUIManager& ui = *skyhop::GUIManager::Instance();
    EXPECT_GE(ui.thisScore, kDropScore);
    EXPECT_EQ(store_.GetInt(skyhop::keys::kCoinNumber), kStartCoins + ui.thisTimeCoinNumber);
    EXPECT_EQ(store_.GetInt(skyhop::keys::kBestScore), ui.thisScore);
}

// The game-over shake lifts the camera and the recycler with it; nothing may score once the run is over.
// Left unsteered the hero bounces where it lands; these seeds drop it out of view.
class ScoreAtGameOver : public Climb, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(ScoreAtGameOver, TheWindowTheStoreAndTheManagerAgreeOnARunThatBeatTheBest) {
    Start(ShippedConfig(), Player::kSlidingMode, GetParam());
    for (long frame = 0; frame < kMaxFallFrames && Game().GameState != GameState::Over; ++frame)
        Unsteered();
    ASSERT_EQ(Game().GameState, GameState::Over);
    const int atDeath = Score();
    ASSERT_GT(atDeath, kStartBest) << "the run beats the best";
    for (float t = 0; t < Game().gameOverAniTime + 2; t += kFrame)
        Unsteered();
    const skyhop::GUIManager& ui = *skyhop::GUIManager::Instance();
    EXPECT_EQ(ui.thisScore, atDeath);
    EXPECT_EQ(ui.bestScore, ui.thisScore);
    EXPECT_EQ(store_.GetInt(skyhop::keys::kBestScore), ui.thisScore);
    EXPECT_EQ(store_.GetInt(skyhop::keys::kCoinNumber), kStartCoins + ui.thisTimeCoinNumber);
    EXPECT_EQ(ui.OverWindow->thisScore->text, std::to_string(ui.thisScore));
    EXPECT_EQ(ui.OverWindow->bestScore->text, std::to_string(ui.thisScore));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScoreAtGameOver, ::testing::Values(1u, 5u, 6u, 7u, 13u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// A long frame moves the camera far at once: whatever it passed must still be met below the view.
TEST_F(Climb, LongFramesDuringAClimbLoseNoPlatform) {
    Start(ShippedConfig(), Player::kSlidingMode);
    constexpr int kLongFrameEvery = 20;
    for (long frame = 0; frame < kMaxFrames && Score() < kDropScore; ++frame) {
        Frame(frame % kLongFrameEvery == kLongFrameEvery - 1 ? kLongFrame : kFrame);
        ASSERT_EQ(Game().GameState, GameState::Game) << Where();
        ASSERT_EQ(PlatformHeights().size(), kPlatforms) << Where();
        // The recycler meets what it passed in the next physics step.
        if (frame % kLongFrameEvery == 0) {
            ASSERT_EQ(LeftBelowTheRecycler(), std::vector<std::string>{}) << Where();
        }
    }
}

} // namespace
