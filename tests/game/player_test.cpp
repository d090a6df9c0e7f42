/*
 * Checks the hero through runs of a scene built in code: which stats, name and picture a stored
 * choice gives, how jumps, flights and death change the body, and how keys, pointer, tilt and
 * finger slides move it. The fixture loads the scene over an in-memory store and a log collector,
 * and tests reach its parts through pointers that are assigned at each load. A test starts a run,
 * sets the scene's input, then either steps the whole scene or calls the hero's FixedUpdate alone.
 * Parameterised suites hold the tables of inputs and expected results.
 */
#include "TestInterface.h"
#include "TestScene.h"
#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/DataManger.h"
#include "player/PMove.h"
#include "player/Player.h"
#include "player/TouchControl.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace skyhop;

namespace {

using game_test::CollectLog;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr float kEps = 1e-4f;
constexpr float kHeroSize = 1.2f;
// Matches none of the three control modes, so a run started with it is not steered and x changes
// by the wrap-around alone.
constexpr int kNoMode = 0;
// The view at 1080 x 1920 with the camera at the origin: x from -6.75 to 6.75.
constexpr engine::Vec2 kScreen{1080, 1920};
// With 1080 x 1920, half the view's height is 6.75 x 1920 / 1080 = 12, so a world unit covers 1080
// / 13.5 = 80 pixels. The screen points used by the pointer cases rest on that scale and have to
// change with it.
constexpr float kViewWidth = 13.5f;
constexpr float kRightEdge = kViewWidth / 2;

// Indexed by hero number, like StatsOf and the records in Build; if the three orders disagree, the
// roster cases compare one hero with another.
const std::array<std::string, kHeroCount> kPictures{"fox", "cat", "dinosaur", "rabbit", "penguin", "ghost"};

// Distinct stats per hero, so a mix-up of heroes or of the four fields shows.
HeroStats StatsOf(int hero) {
    const auto h = static_cast<float>(hero);
    return {1 + 0.1f * h, 10 + h, 5 + 5 * h, 8 + h};
}

engine::Touch Finger(int id, engine::TouchPhase phase, engine::Vec2 position, engine::Vec2 delta = {}) {
    return {id, position, delta, phase};
}

// One call of the tracker's Moved event. The slide's x is in screen widths, 20 pixels of 1080
// giving 20 / 1080, and dir uses the signs of the hero's facing: -1 toward larger x, 1 toward
// smaller x.
struct Report {
    engine::Vec2 slide;
    int dir;
};

// The game controller with what it drives, the hero (two shown children and the dizzy effect), the two
// click-mode touch areas low in the view and a plain shape high in it.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen size, store and log sink come before the load, so that what the objects read or
        // log while loading already goes through them.
        scene.input.screenSize = kScreen;
        scene.SetStore(&store);
        engine::SetLogSink(&CollectLog, &log);
        Reload();
    }
    // The sink was given a pointer to log, so it is removed while that member still exists.
    void TearDown() override { engine::SetLogSink(nullptr, nullptr); }

    // Loads the scene afresh and lets the hero register and hide itself.
    void Reload() {
        scene.Load([this](engine::Scene& s) { Build(s); });
        scene.Step(kFrame);
    }

    void Build(engine::Scene& s) {
        s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::Camera& camera = s.CreateObject("Camera").AddComponent<engine::Camera>();
        data = &s.CreateObject("DataManger").AddComponent<DataManger>();
        // Roster order, so that the loop index is the hero number. The test's own stats replace
        // whatever the new DataManger holds.
        std::array<HeroStats*, kHeroCount> records{&data->PlayerData.Fox,      &data->PlayerData.Cat,
                                                   &data->PlayerData.Dinosaur, &data->PlayerData.Rabbit,
                                                   &data->PlayerData.Penguin,  &data->PlayerData.Ghost};
        for (int hero = 0; hero < kHeroCount; ++hero)
            *records[static_cast<std::size_t>(hero)] = StatsOf(hero);

        game_test::BuildSoundManagers(s);
        BuildInterface(s);
        BuildHero(s);
        BuildTouchAreas(s);

        game = &game_test::AddGameManager(s, camera,
                                          s.CreateObject("ObjectManager").AddComponent<ObjectManager>(),
                                          s.CreateObject("RecycleObj"), hero->gameObject());
    }

    void BuildInterface(engine::Scene& s) {
        const game_test::TestInterface built = game_test::BuildTestInterface(s);
        canvas = built.canvas;
        ui = built.ui;
    }

    void BuildHero(engine::Scene& s) { hero = &game_test::BuildTestHero(s, kHeroSize, kPictures); }

    static void AddArea(engine::Scene& s, const char* tag, engine::Vec3 at, engine::Vec2 size) {
        engine::GameObject& o = s.CreateObject(tag);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    }
    void BuildTouchAreas(engine::Scene& s) {
        AddArea(s, "ColliderLeft", {-4, -8, 0}, {5, 6});
        AddArea(s, "ColliderRight", {4, -8, 0}, {5, 6});
        AddArea(s, "Tile", {0, 8, 0}, {2, 2});
    }

    // A run's start as the controller makes it, without the platforms: stats, hero set-up, hero shown.
    void StartRun(int mode, int sliderStep = 2) {
        ui->OperationMode = mode;
        // The default step 2 stands for a slide factor of 1.5, the 1.5 that appears in the
        // expected positions of the sliding tests.
        ui->SliderForceValue = sliderStep;
        // Mode, slider step and refreshed stats are in place before Init, so the hero is set up
        // from this run's values and not the last one's. The whole sequence can be repeated on the
        // same scene to begin another run.
        data->RefreshPlayerData();
        hero->Init();
        hero->gameObject().SetActive(true);
    }

    void RunUntil(double gameTime) {
        // Stops at the first frame at or past the given time, so it overshoots by less than one
        // frame, about 0.017 s; the tests leave margins of 0.05 s. It needs a running game clock:
        // while a pause holds the clock the loop would not end, and Frames serves instead.
        while (scene.time.time < gameTime)
            scene.Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    // One physics step of the hero alone, so its steering shows without gravity.
    float StepX(float fromX) {
        hero->transform().SetPosition({fromX, 0, 0});
        // Called directly rather than through scene.Step, so no other part of a frame comes
        // between and the result is one kStep of steering, with the wrap-around included. The
        // input has to be set before the call.
        hero->FixedUpdate();
        return hero->transform().Position().x;
    }
    float X() const { return hero->transform().Position().x; }
    float Y() const { return hero->transform().Position().y; }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    engine::GameObject& Hat() const { return game_test::ChildNamed(hero->gameObject(), "Hat"); }
    engine::GameObject& Rocket() const { return game_test::ChildNamed(hero->gameObject(), "Rocket"); }
    bool Touchable() const { return hero->gameObject().GetComponent<engine::Collider2D>()->IsSimulated(); }

    std::vector<std::string> log;
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
    // These point into the loaded scene and own nothing. Reload builds other objects and assigns
    // the pointers again, so a reference a test took earlier must not be used after it.
    GameManager* game = nullptr;
    GUIManager* ui = nullptr;
    DataManger* data = nullptr;
    Player* hero = nullptr;
    engine::GameObject* canvas = nullptr;
};

// ---- roster ----

struct RosterCase {
    const char* label;
    std::optional<int> stored;
    const char* name;
    // Hero number whose stats are expected. It differs from the stored number where that lies
    // outside 0 to 5: 9 and -1 both give 0.
    int stats;
    int picture;
};

class RosterTest : public PlayerTest, public ::testing::WithParamInterface<RosterCase> {};

TEST_P(RosterTest, StoredChoiceGivesTheHerosStatsNameAndPicture) {
    const RosterCase& c = GetParam();
    if (c.stored) {
        store.SetInt(keys::kPlayerIndex, *c.stored);
        // SetUp loaded its scene before the choice was stored, so a second load is needed for it
        // to be read.
        Reload();
    }
    StartRun(Player::kClickMode);
    const HeroStats expected = StatsOf(c.stats);
    EXPECT_EQ(hero->playerName, c.name);
    EXPECT_EQ(hero->gameObject().GetComponent<engine::SpriteRenderer>()->sprite,
              kPictures[static_cast<std::size_t>(c.picture)]);
    EXPECT_FLOAT_EQ(hero->rigibodyGravityScale, expected.Gravity);
    EXPECT_FLOAT_EQ(hero->Body().GravityScale(), expected.Gravity);
    EXPECT_FLOAT_EQ(hero->jumpForce, expected.JumpForce);
    EXPECT_FLOAT_EQ(data->playerCoinProbability, expected.CoinProbability);
    EXPECT_FLOAT_EQ(hero->moveSpeed, expected.MoveSpeed) << "click mode runs at the hero's speed";
}

INSTANTIATE_TEST_SUITE_P(Heroes, RosterTest,
                         ::testing::Values(RosterCase{"NothingStored", std::nullopt, "Fox", 0, 0},
                                           RosterCase{"LuckyCat", 1, "LuckyCat", 1, 1},
                                           RosterCase{"Rabbit", 3, "Rabbit", 3, 3},
                                           RosterCase{"Ghost", 5, "Ghost", 5, 5},
                                           RosterCase{"OutOfRangeReadsAsFox", 9, "Fox", 0, 0},
                                           RosterCase{"NegativeReadsAsFox", -1, "Fox", 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerTest, ChoosingAHeroBetweenRunsTakesEffectAtTheNextRun) {
    StartRun(Player::kClickMode);
    store.SetInt(keys::kPlayerIndex, 3);
    // Takes up the new choice in the running scene without a reload. The hero keeps the old one
    // until StartRun refreshes the stats and calls Init, so a choice does not change a run
    // halfway.
    data->GetPlayerIndex();
    EXPECT_EQ(hero->playerName, "Fox") << "the run in play keeps its hero";
    StartRun(Player::kClickMode);
    EXPECT_EQ(hero->playerName, "Rabbit");
    EXPECT_FLOAT_EQ(hero->jumpForce, StatsOf(3).JumpForce);
}

// ---- body ----

TEST_F(PlayerTest, RunStartsBelowTheViewAndHidesTheRegisteredHero) {
    EXPECT_EQ(game->player.Get(), &hero->gameObject());
    EXPECT_FALSE(hero->gameObject().ActiveSelf()) << "the start screen shows no hero";
    // Moves the hero away first, so that the position checked below must come from StartRun. The y
    // of -15 lies three units under the view's bottom edge at -12.
    hero->transform().SetPosition({3, 4, 0});
    StartRun(Player::kClickMode);
    EXPECT_EQ(hero->transform().Position(), (engine::Vec3{0, -15, 0}));
    EXPECT_FALSE(hero->Dizzy->gameObject().ActiveSelf());
    EXPECT_TRUE(Touchable());
}

TEST_F(PlayerTest, EveryJumpStartsFromRest) {
    StartRun(Player::kClickMode);
    // Falling and drifting at once, so both parts of the old velocity would show if Jump added to
    // it: x would stay 3 and y would be 7 too low.
    hero->Body().SetVelocity({3, -7});
    hero->Jump(1.25f);
    EXPECT_FLOAT_EQ(hero->Body().Velocity().x, 0);
    EXPECT_FLOAT_EQ(hero->Body().Velocity().y, 1.25f * StatsOf(0).JumpForce);
}

TEST_F(PlayerTest, DeathEndsTheRunAndTheDeadHeroIgnoresJumpsFlightsSteeringAndWrap) {
    StartRun(Player::kSlidingMode);
    hero->PlayerDeadMethod();
    EXPECT_TRUE(hero->playerIsDead);
    EXPECT_TRUE(hero->Dizzy->gameObject().ActiveSelf());
    EXPECT_TRUE(hero->Dizzy->IsPlaying());
    EXPECT_FALSE(Touchable());
    EXPECT_FLOAT_EQ(hero->Body().GravityScale(), StatsOf(0).Gravity + 2) << "drops faster than in play";
    EXPECT_EQ(game->GameState, GameState::Over);

    // A known falling speed shows that the refused jump leaves the velocity untouched. Fly is
    // refused as a whole too: no flight flag, no worn hat, and a body that stays dynamic.
    hero->Body().SetVelocity({0, -3});
    hero->Jump(2);
    EXPECT_EQ(hero->Body().Velocity(), (engine::Vec2{0, -3}));
    hero->Fly(2, 15, 0);
    EXPECT_FALSE(hero->isFly);
    EXPECT_FALSE(Hat().ActiveSelf());
    EXPECT_EQ(hero->Body().Type(), engine::BodyType::Dynamic);

    game->GameState = GameState::Game; // even in play, a dead hero is neither steered nor wrapped
    // -10 lies past the left edge at -6.75, where a living hero would be put at 6.75; a result
    // still at -10 rules out the wrap.
    EXPECT_FLOAT_EQ(StepX(-10), -10);
    // 1.5 x 0.1 x 13.5 = 2.025, so the hero goes from -10 to -7.975.
    hero->OneFingerDragOnMoved({0.1f, 0}, 1);
    EXPECT_NEAR(X(), -10 + 1.5f * 0.1f * kViewWidth, kEps) << "a finger slide still moves it";
}

struct FlightCase {
    const char* label;
    float riseSpeed; // vertical speed at the pick-up
    float seconds;
    float speed;
    int child;
    // The given speed, raised in these cases by a hundredth for each unit of upward speed at the
    // pick-up: 15 x (1 + 10 / 100) = 16.5 and 20 x 1.2 = 24. Falling brings no cut: at -4 the
    // factor is 1 and the speed stays 15.
    float climbSpeed;
    float cameraMultiplier;
    const char* factorLine;
};

class FlightTest : public PlayerTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, ClimbsStraightUpUntouchableThenFallsFromRest) {
    const FlightCase& c = GetParam();
    StartRun(Player::kClickMode);
    hero->Body().SetVelocity({2, c.riseSpeed});
    hero->Fly(c.seconds, c.speed, c.child);
    const double tookAt = scene.time.time;
    EXPECT_TRUE(hero->isFly);
    EXPECT_FLOAT_EQ(hero->flySpeed, c.climbSpeed);
    EXPECT_FLOAT_EQ(hero->cameraMoveTimeMutiply, c.cameraMultiplier);
    EXPECT_TRUE(Logged(c.factorLine));
    const std::string clip = AudioManager::Instance()->clickAudio->clip.name;
    // Strings compare letter by letter, so "game123" would also lie between the two bounds; with
    // the length fixed at 6 only "game12" to "game16" pass.
    EXPECT_TRUE(clip >= "game12" && clip <= "game16" && clip.size() == 6) << clip;
    // Gravity and forces do not move a kinematic body, so the climb depends on the flight speed
    // alone.
    EXPECT_EQ(hero->Body().Type(), engine::BodyType::Kinematic);
    EXPECT_EQ(hero->Body().Velocity(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(Touchable());
    EXPECT_TRUE(game_test::WornLook(hero->gameObject(), c.child).ActiveSelf());
    EXPECT_FALSE(game_test::WornLook(hero->gameObject(), 1 - c.child).ActiveSelf());
    EXPECT_EQ(Rocket().GetComponent<engine::Animation>()->IsPlaying(), c.child == 1);

    const float startY = Y();
    const double startTime = scene.time.time;
    // Half a second of climbing: 8.25 units at 16.5 per second. The tolerance of 0.001 is far
    // below one frame's climb of 0.275, so a frame missed or counted twice fails the test.
    Frames(30);
    EXPECT_NEAR(Y() - startY, c.climbSpeed * (scene.time.time - startTime), 1e-3);
    EXPECT_NEAR(X(), 0, kEps) << "no sideways drift from the speed at the pick-up";

    RunUntil(tookAt + c.seconds - 0.05);
    EXPECT_TRUE(hero->isFly);
    RunUntil(tookAt + c.seconds + 0.05);
    EXPECT_FALSE(hero->isFly);
    EXPECT_FLOAT_EQ(hero->cameraMoveTimeMutiply, 1);
    EXPECT_FALSE(game_test::WornLook(hero->gameObject(), c.child).ActiveSelf());
    EXPECT_TRUE(Touchable());
    EXPECT_EQ(hero->Body().Type(), engine::BodyType::Dynamic);
    EXPECT_LE(hero->Body().Velocity().y, 0);
    EXPECT_GT(hero->Body().Velocity().y, -1) << "the fall starts from rest";
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, FlightTest,
    ::testing::Values(FlightCase{"HatWhileRising", 10, 2, 15, 0, 16.5f, 0.8f, "向上力为 1.1"},
                      FlightCase{"HatWhileFalling", -4, 2, 15, 0, 15, 0.8f, "向上力为 1"},
                      FlightCase{"RocketWhileRising", 20, 3, 20, 1, 24, 0.5f, "向上力为 1.2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerTest, PauseFreezesTheFlightItsTimeAndTheSteering) {
    StartRun(Player::kClickMode);
    hero->Fly(2, 15, 0);
    const double tookAt = scene.time.time;
    RunUntil(tookAt + 0.5);
    game->ManagerGamePause();
    const engine::Vec3 held = hero->transform().Position();
    scene.input.leftKey = true;
    // 180 frames make three seconds, longer than the whole two-second flight. They are counted
    // because the game clock stands still in a pause.
    Frames(180);
    EXPECT_EQ(hero->transform().Position(), held);
    EXPECT_TRUE(hero->isFly) << "three seconds of pause do not use up the flight";
    EXPECT_TRUE(Hat().ActiveSelf());

    scene.input.leftKey = false;
    game->ManagerStartGame();
    // Half a second was flown before the pause, so 1.5 seconds remain. Had the clock run on, it
    // would already be past this time, no frame would run and the height check would fail.
    RunUntil(tookAt + 2 - 0.05);
    EXPECT_TRUE(hero->isFly);
    EXPECT_GT(Y(), held.y);
    RunUntil(tookAt + 2 + 0.05);
    EXPECT_FALSE(hero->isFly);
}

// ---- control modes ----

struct TiltCase {
    const char* name;
    // Readings of 0.05 to either side change nothing, 0.2 gives 7.2 and 0.5 gives 12 rather than
    // the 18 that the same rate would give; beyond that the speed stays at 12, as a reading of 2
    // shows.
    float reading;
    float facingBefore;
    float speed; // world units per second, toward larger x when positive
    float facingAfter;
};

class TiltTest : public PlayerTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltTest, ReadingGivesSpeedAndFacing) {
    const TiltCase& c = GetParam();
    StartRun(Player::kTiltMode);
    hero->faceDirection = c.facingBefore;
    scene.input.accelerationX = c.reading;
    EXPECT_NEAR(StepX(1), 1 + c.speed * kStep, kEps);
    EXPECT_FLOAT_EQ(hero->faceDirection, c.facingAfter);
    EXPECT_FLOAT_EQ(hero->transform().LocalScale().x, c.facingAfter) << "the facing shows in the same step";
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TiltTest,
    ::testing::Values(TiltCase{"SlightRightIgnored", 0.05f, 1, 0, 1},
                      TiltCase{"SlightLeftIgnored", -0.05f, -1, 0, -1}, TiltCase{"Level", 0, -1, 0, -1},
                      TiltCase{"Right", 0.2f, 1, 7.2f, -1}, TiltCase{"Left", -0.2f, -1, -7.2f, 1},
                      TiltCase{"FullRight", 0.5f, 1, 12, -1}, TiltCase{"FullLeft", -0.5f, -1, -12, 1},
                      TiltCase{"BeyondFullRight", 2, 1, 12, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SliderCase {
    int step;
    // Steps 1 to 5 give 0.5 + 0.5 x step, from 1 up to 3. Steps 0 and 6, outside that range, give
    // 1.
    float factor;
};

class SliderTest : public PlayerTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, StepGivesTheSlideFactor) {
    const SliderCase& c = GetParam();
    StartRun(Player::kSlidingMode, c.step);
    EXPECT_FLOAT_EQ(hero->moveScale, c.factor);
    EXPECT_TRUE(Logged("当前滑动值为 " + engine::FormatFloat(c.factor)));
    hero->transform().SetPosition({1, 2, 0});
    // With step 3 the factor is 2, so x goes from 1 to 1 + 2 x 0.1 x 13.5 = 3.7. The vertical part
    // of 0.3 is there to show that it is dropped.
    hero->OneFingerDragOnMoved({0.1f, 0.3f}, 1);
    EXPECT_NEAR(X(), 1 + c.factor * 0.1f * kViewWidth, kEps) << "screen widths map onto the view's width";
    EXPECT_FLOAT_EQ(Y(), 2);
    EXPECT_FLOAT_EQ(hero->faceDirection, 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, SliderTest,
                         ::testing::Values(SliderCase{0, 1}, SliderCase{1, 1}, SliderCase{2, 1.5f},
                                           SliderCase{3, 2}, SliderCase{4, 2.5f}, SliderCase{5, 3},
                                           SliderCase{6, 1}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(PlayerTest, SlidingMovesTheHeroOnlyInPlayAndOnlyInSlidingRuns) {
    StartRun(Player::kSlidingMode);
    hero->transform().SetPosition({0, 0, 0});
    hero->OneFingerDragOnMoved({-0.1f, 0}, -1);
    EXPECT_NEAR(X(), -1.5f * 0.1f * kViewWidth, kEps);
    EXPECT_FLOAT_EQ(hero->faceDirection, -1);

    for (const GameState state : {GameState::Pause, GameState::Over}) {
        game->GameState = state;
        hero->transform().SetPosition({0, 0, 0});
        hero->OneFingerDragOnMoved({0.5f, 0}, 1);
        EXPECT_FLOAT_EQ(X(), 0) << "state " << static_cast<int>(state);
        EXPECT_FLOAT_EQ(hero->faceDirection, -1);
    }

    // The loop leaves the state at Over, which alone would stop a slide; a new scene makes the
    // tilt mode the only cause left.
    Reload();
    StartRun(Player::kTiltMode);
    hero->transform().SetPosition({0, 0, 0});
    hero->OneFingerDragOnMoved({0.1f, 0}, 1);
    EXPECT_FLOAT_EQ(X(), 0);
}

struct KeysCase {
    const char* label;
    bool left;
    bool right;
    float move; // in steps of MoveSpeed x fixed step, toward larger x when positive
    // 1 is toward smaller x and -1 toward larger x. The value also becomes the hero's local x
    // scale at a physics step.
    float facing;
};

class KeysTest : public PlayerTest, public ::testing::WithParamInterface<KeysCase> {};

// In every mode: a desktop player always has the keys.
TEST_P(KeysTest, ArrowKeysMoveAtTheHerosSpeed) {
    const KeysCase& c = GetParam();
    for (const int mode : {Player::kClickMode, Player::kSlidingMode, Player::kTiltMode}) {
        StartRun(mode);
        hero->faceDirection = 1;
        scene.input.leftKey = c.left;
        scene.input.rightKey = c.right;
        EXPECT_NEAR(StepX(1), 1 + c.move * StatsOf(0).MoveSpeed * kStep, kEps) << "mode " << mode;
        EXPECT_FLOAT_EQ(hero->faceDirection, c.facing) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysTest,
                         ::testing::Values(KeysCase{"None", false, false, 0, 1},
                                           KeysCase{"Left", true, false, -1, 1},
                                           KeysCase{"Right", false, true, 1, -1},
                                           KeysCase{"BothCancelAndFaceRight", true, true, 0, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

// At 120 frames a second most frames have no physics step; a key pressed for one of them still moves the
// hero one step, wherever the frame falls between steps, in every control mode.
TEST_F(PlayerTest, AKeyPressOfOneFastFrameMovesTheHeroOneStep) {
    constexpr float kFastFrame = 1.0f / 120;
    for (const int mode : {Player::kClickMode, Player::kSlidingMode, Player::kTiltMode}) {
        StartRun(mode);
        for (int phase = 0; phase < 3; ++phase) {
            const float before = X();
            // Pressed for one frame and released for three, after which just one step must have
            // used the press: a press that is lost leaves x unchanged and one used twice moves the
            // hero two steps.
            scene.input.leftKey = true;
            scene.Step(kFastFrame);
            scene.input.leftKey = false;
            for (int frame = 0; frame < 3; ++frame)
                scene.Step(kFastFrame);
            EXPECT_NEAR(X(), before - StatsOf(0).MoveSpeed * kStep, kEps)
                << "mode " << mode << ", press " << phase << " frames after the first";
        }
    }
}

// Screen points (pixels from the bottom left) over the scene's shapes.
constexpr engine::Vec2 kOnLeftArea{220, 320};
// Worked out at 80 pixels to the unit: 860 / 80 - 6.75 = 4 and 320 / 80 - 12 = -8, the centre of
// the right area.
constexpr engine::Vec2 kOnRightArea{860, 320};
constexpr engine::Vec2 kOnPlainShape{540, 1600};
constexpr engine::Vec2 kOnNothing{540, 960};

struct PointerCase {
    const char* label;
    engine::Vec2 at;
    bool held;
    bool underButton; // an interface button lies over the point
    float move;
    float facing;
};

class PointerTest : public PlayerTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTest, HeldPointerOnATouchAreaSteers) {
    const PointerCase& c = GetParam();
    if (c.underButton) {
        engine::GameObject& button = scene.CreateObject("Btn_Pause", canvas);
        auto& rect = button.AddComponent<engine::RectTransform>();
        // Both anchors in the canvas's lower left corner make the anchored position count from
        // there, so the point's screen coordinates can be used as they are.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {0, 0};
        rect.anchoredPosition = c.at; // its centre
        rect.sizeDelta = {200, 200};
        button.AddComponent<engine::Image>();
    }
    StartRun(Player::kClickMode);
    Frames(1); // the interface lays itself out
    scene.input.pointerHeld = c.held;
    scene.input.pointerPosition = c.at;
    EXPECT_NEAR(StepX(1), 1 + c.move * StatsOf(0).MoveSpeed * kStep, kEps);
    EXPECT_FLOAT_EQ(hero->faceDirection, c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PointerTest,
    ::testing::Values(PointerCase{"LeftArea", kOnLeftArea, true, false, -1, 1},
                      PointerCase{"RightArea", kOnRightArea, true, false, 1, -1},
                      PointerCase{"NotHeld", kOnRightArea, false, false, 0, 1},
                      PointerCase{"ShapeWithNeitherTag", kOnPlainShape, true, false, 0, 1},
                      PointerCase{"NoShape", kOnNothing, true, false, 0, 1},
                      PointerCase{"InterfaceButtonOverTheArea", kOnRightArea, true, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerTest, AnUnknownModeCodeIsNotSteered) {
    // Key, tilt and a pointer on a touch area all act at once, so x staying at 1 covers the three;
    // the slide is tried apart.
    StartRun(kNoMode);
    scene.input.leftKey = true;
    scene.input.accelerationX = 0.5f;
    scene.input.pointerHeld = true;
    scene.input.pointerPosition = kOnLeftArea;
    EXPECT_FLOAT_EQ(StepX(1), 1);
    hero->OneFingerDragOnMoved({0.1f, 0}, 1);
    EXPECT_FLOAT_EQ(X(), 1);
}

// ---- wrap-around ----

struct WrapCase {
    const char* name;
    float x;
    float expected;
};

class WrapTest : public PlayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, LeavingOneSideLandsExactlyOnTheOther) {
    StartRun(kNoMode);
    hero->transform().SetPosition({GetParam().x, 3.5f, 0});
    hero->FixedUpdate();
    EXPECT_EQ(hero->transform().Position(), (engine::Vec3{GetParam().expected, 3.5f, 0}));
}

// The landing point does not depend on how far the hero went: both -6.76 and -50 give 6.75. The
// edge itself still counts as inside, or a hero just put there would be sent back at the next
// step.
INSTANTIATE_TEST_SUITE_P(Positions, WrapTest,
                         ::testing::Values(WrapCase{"JustPastLeft", -kRightEdge - 0.01f, kRightEdge},
                                           WrapCase{"FarPastLeft", -50, kRightEdge},
                                           WrapCase{"JustPastRight", kRightEdge + 0.01f, -kRightEdge},
                                           WrapCase{"FarPastRight", 50, -kRightEdge},
                                           WrapCase{"OnTheRightEdge", kRightEdge, kRightEdge},
                                           WrapCase{"OnTheLeftEdge", -kRightEdge, -kRightEdge},
                                           WrapCase{"Inside", 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- touch tracker ----

class TrackerTest : public PlayerTest {
protected:
    void Listen() {
        // Subscribes beside the hero, on the tracker of the current scene, so it has to come after
        // any Reload and not before.
        TouchControl::Instance().Moved.Subscribe([this](engine::Vec2 slide, int dir) {
            reports.push_back({slide, dir});
        });
    }
    void Touches(std::vector<engine::Touch> touches) {
        // Replaces the whole touch list for one frame; a finger left out of the next call is no
        // longer on the screen.
        scene.input.touches = std::move(touches);
        scene.Step(kFrame);
    }
    std::vector<int> Dirs() const {
        std::vector<int> dirs;
        for (const Report& r : reports)
            dirs.push_back(r.dir);
        return dirs;
    }

    std::vector<Report> reports;
};

using engine::TouchPhase;

TEST_F(TrackerTest, PressTakesTheFingerOnAndTheNextSlideIsReported) {
    StartRun(Player::kSlidingMode);
    Listen();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    EXPECT_TRUE(reports.empty()) << "the press only takes the finger on";
    const float before = X();
    Touches({Finger(0, TouchPhase::Moved, {520, 800}, {20, 0})});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].slide.x, 20 / kScreen.x);
    EXPECT_FLOAT_EQ(reports[0].slide.y, 0);
    EXPECT_EQ(reports[0].dir, -1);
    // 20 / 1080 of the width times 13.5 units is 0.25, and the factor 1.5 makes it 0.375.
    EXPECT_NEAR(X() - before, 1.5f * 20 / kScreen.x * kViewWidth, kEps) << "the hero follows the slide";
    EXPECT_FLOAT_EQ(hero->faceDirection, -1);
    Touches({Finger(0, TouchPhase::Stationary, {520, 800})});
    Touches({Finger(0, TouchPhase::Stationary, {520, 800})});
    EXPECT_FLOAT_EQ(hero->transform().LocalScale().x, -1) << "the facing shows at the next physics step";
}

// The finger that slides over the pause panel is still down when play resumes: only what it moves from then
// on steers.
TEST_F(TrackerTest, ASlideBegunDuringThePauseDoesNotJumpTheHeroOnResume) {
    StartRun(Player::kSlidingMode);
    Touches({Finger(0, TouchPhase::Stationary, {500, 800})});
    game->ManagerGamePause();
    const float before = X();
    Touches({Finger(0, TouchPhase::Began, {100, 800})});
    // 18 moves of 50 pixels, 900 in all, would carry the hero 1.5 x 900 / 1080 x 13.5 = 16.875
    // units if they were saved up for the resume.
    for (float x = 150; x <= 1000; x += 50)
        Touches({Finger(0, TouchPhase::Moved, {x, 800}, {50, 0})});
    EXPECT_FLOAT_EQ(X(), before) << "nothing steers a paused run";
    game->ManagerStartGame();
    Touches({Finger(0, TouchPhase::Stationary, {1000, 800})});
    EXPECT_NEAR(X(), before, kEps) << "resuming does not jump the hero";
    Touches({Finger(0, TouchPhase::Moved, {980, 800}, {-20, 0})});
    EXPECT_NEAR(X() - before, -1.5f * 20 / kScreen.x * kViewWidth, kEps) << "the next slide steers";
}

TEST_F(TrackerTest, DirectionComparesWithTheLastReportAndTheFirstReportSaysRight) {
    StartRun(Player::kSlidingMode);
    Listen();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    Touches({Finger(0, TouchPhase::Moved, {480, 800}, {-20, 0})});
    Touches({Finger(0, TouchPhase::Moved, {460, 800}, {-20, 0})});
    Touches({Finger(0, TouchPhase::Moved, {470, 800}, {10, 0})});
    // 480 is larger than the starting value 0 and reads as right although the finger went left;
    // then 460 against 480 gives 1 and 470 against 460 gives -1.
    EXPECT_EQ(Dirs(), (std::vector<int>{-1, 1, -1})) << "the first report compares with x = 0";
}

TEST_F(TrackerTest, SlidesThatKeepTheLastReportedXGiveNothing) {
    StartRun(Player::kSlidingMode);
    Listen();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    Touches({Finger(0, TouchPhase::Moved, {520, 800}, {20, 0})});
    reports.clear();
    Touches({Finger(0, TouchPhase::Moved, {520, 850}, {0, 50})});
    // 0.05 pixels from 520 still counts as the same x, so the comparison has a tolerance and is
    // not exact.
    Touches({Finger(0, TouchPhase::Moved, {520.05f, 900}, {0.05f, 50})});
    EXPECT_TRUE(reports.empty());
}

TEST_F(TrackerTest, ANewFingerComparesWithThePreviousFingersLastReport) {
    StartRun(Player::kSlidingMode);
    Listen();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    Touches({Finger(0, TouchPhase::Moved, {520, 800}, {20, 0})});
    Touches({Finger(0, TouchPhase::Ended, {520, 800})});
    Touches({Finger(1, TouchPhase::Began, {300, 800})});
    // Lifting the finger does not clear the last reported x of 520, so the next finger's 310
    // compares as a move to the left although it slid right; its second slide, 320 against 310,
    // reads as right.
    Touches({Finger(1, TouchPhase::Moved, {310, 800}, {10, 0})});
    Touches({Finger(1, TouchPhase::Moved, {320, 800}, {10, 0})});
    EXPECT_EQ(Dirs(), (std::vector<int>{-1, 1, -1}));
}

// Fingers 1 and 2 wait in arrival order; the platform lists the later one first, so only the hand-over
// (not the first touch seen) makes finger 1 the one followed.
TEST_F(TrackerTest, WhenTheTrackedFingerLiftsTheOldestOtherTakesOver) {
    StartRun(Player::kSlidingMode);
    Listen();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    Touches({Finger(0, TouchPhase::Stationary, {500, 800}), Finger(1, TouchPhase::Began, {700, 800}),
             Finger(2, TouchPhase::Began, {900, 800})});
    Touches({Finger(0, TouchPhase::Moved, {520, 800}, {20, 0}),
             Finger(1, TouchPhase::Moved, {740, 800}, {40, 0}),
             Finger(2, TouchPhase::Moved, {960, 800}, {60, 0})});
    ASSERT_EQ(reports.size(), 1u) << "only the earliest finger is followed";
    EXPECT_FLOAT_EQ(reports[0].slide.x, 20 / kScreen.x);

    Touches({Finger(0, TouchPhase::Ended, {520, 800}), Finger(2, TouchPhase::Moved, {990, 800}, {30, 0}),
             Finger(1, TouchPhase::Moved, {760, 800}, {20, 0})});
    EXPECT_EQ(reports.size(), 1u) << "the first move of the new finger only takes it on";
    Touches({Finger(2, TouchPhase::Moved, {1000, 800}, {10, 0}),
             Finger(1, TouchPhase::Moved, {790, 800}, {30, 0})});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[1].slide.x, 30 / kScreen.x) << "finger 1 is followed";
    // 790 is compared with 520, the last x reported for finger 0, and so reads as right.
    EXPECT_EQ(reports[1].dir, -1);
}

TEST_F(TrackerTest, WithoutTheSlidingModeTouchesAreIgnored) {
    StartRun(Player::kClickMode);
    Listen();
    const float before = X();
    Touches({Finger(0, TouchPhase::Began, {500, 800})});
    Touches({Finger(0, TouchPhase::Moved, {520, 800}, {20, 0})});
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(X(), before);
}

TEST_F(TrackerTest, OneTrackerPerSceneAndTheHerosSubscriptionGoesWithTheHero) {
    std::vector<TouchControl*> trackers;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (auto* t = o.GetComponent<TouchControl>()) trackers.push_back(t);
    });
    ASSERT_EQ(trackers.size(), 1u);
    EXPECT_EQ(trackers[0]->gameObject().Name(), "TouchControl");
    EXPECT_EQ(&TouchControl::Instance(), trackers[0]);

    Reload();
    TouchControl& fresh = TouchControl::Instance();
    // Listen is not called in this test, since the test's own subscription would keep
    // HasSubscribers true after the hero is gone.
    EXPECT_TRUE(fresh.Moved.HasSubscribers()) << "the new scene's hero subscribed to the new tracker";
    scene.Destroy(hero->gameObject());
    scene.Step(kFrame);
    EXPECT_FALSE(fresh.Moved.HasSubscribers());
}

// ---- test mover ----

TEST(PMoveTest, ButtonResetsTheScaleAndLogs) {
    // Works on a plain scene without the fixture's sink, so it sets its own and has to take it off
    // again before lines goes out of scope.
    std::vector<std::string> lines;
    engine::SetLogSink(&CollectLog, &lines);
    engine::Scene scene;
    PMove* mover = nullptr;
    scene.Load([&](engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("Test");
        o.transform().SetLocalScale({2, 3, 4});
        mover = &o.AddComponent<PMove>();
    });
    mover->Btn_Test();
    engine::SetLogSink(nullptr, nullptr);
    EXPECT_EQ(mover->transform().LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(lines, (std::vector<std::string>{"点击了按钮"}));
}

} // namespace
