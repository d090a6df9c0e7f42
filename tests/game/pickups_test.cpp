/*
 * Drives stomps, deadly touches, coins and flight items through a real scene with physics steps,
 * moving the hero by hand in place of player input. The fixture builds managers, windows,
 * templates, a platform and the hero; tests then place an enemy, coin or item, mostly set the hero
 * on it with a chosen vertical speed, and step frames until the effect shows. Outcomes are read
 * from the run's counters, the HUD texts, the last sound clip and the captured log. Random choices
 * are covered by repeating the action and gathering what was seen.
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "pickups/Coin.h"
#include "pickups/Enemy.h"
#include "pickups/ItemHat.h"
#include "pickups/ItemManager.h"
#include "pickups/ItemRocket.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace skyhop;

namespace {

using game_test::AddTemplate;
using game_test::ClipNumber;
using game_test::CollectLog;

constexpr float kFrame = 1.0f / 60.0f;
// Bounces are checked against this force: a stomp gives 0.7 of it, so 7 units per second here.
constexpr float kJumpForce = 10;
constexpr float kHeroSize = 1.2f;
constexpr float kEnemySize = 1.2f;
constexpr float kItemSize = 0.8f;
constexpr float kCoinRadius = 0.3f;
// 12 * 1080 / 1920 = 6.75, so it holds only for the screen size that SetUp chooses.
constexpr float kHalfViewWidth = 6.75f; // half-height 12 on a 1080 x 1920 screen
constexpr int kMaxCount = std::numeric_limits<int>::max();
// Placed away from the origin, so a coin that is re-parented without keeping its place shows it.
constexpr engine::Vec3 kGeneratorPos{0.5f, 3, 0.25f};
// Well below the platform at y 10: an enemy 1.2 high here spans 3.4 to 4.6, so a hero set on it
// cannot touch the platform in the same step.
constexpr engine::Vec3 kEnemyPos{0, 4, 0};

// The order matters, because an enemy picks its sprite by position in the array. The look test
// expects one sprite for each of the first three kinds and the last two for the owl.
const std::vector<std::string> kEnemySprites{"ladybug", "bee", "spider", "owl", "owl_blink"};

void ExpectAt(const engine::GameObject& object, engine::Vec3 expected) {
    constexpr float kEps = 1e-4f;
    const engine::Vec3 p = object.transform().Position();
    EXPECT_NEAR(p.x, expected.x, kEps) << object.Name();
    EXPECT_NEAR(p.y, expected.y, kEps) << object.Name();
    EXPECT_NEAR(p.z, expected.z, kEps) << object.Name();
}

// Table rows carry a name for the test's name and for failure messages.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
// Being constrained to types with a name keeps this template from taking over the printing of
// other types in this namespace. GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
// GoogleTest builds the test's name from this, so the names in one table must be unique and made
// of letters and digits, without spaces.
constexpr auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// A run in play: the game controller with its managers and windows, the generator with the item spawner,
// the pool, one platform, the hero (resting in the air, no gravity) and the pickup templates.
class PickupsTest : public ::testing::Test {
protected:
    // The screen size and the store are set before Load, so they are in place while the scene is
    // built. The hero is initialised and shown only after the first step, since that step hides
    // it. Jump force and gravity follow Init so that the test's values are the last ones written.
    // The log sink comes last, which keeps lines from the setup out of the log.
    void SetUp() override {
        scene.input.screenSize = {1080, 1920};
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { Build(s); });
        scene.Step(kFrame); // the hero registers and hides itself
        hero->Init();
        hero->gameObject().SetActive(true);
        hero->jumpForce = kJumpForce;
        hero->Body().SetGravityScale(0);
        tile->Init(TileType::NormalGreen, {-4, 10, 0});
        engine::SetLogSink(&CollectLog, &log);
    }
    // The log is destroyed before the scene, as members go in reverse order of declaration. With
    // the sink still set, a line logged during the scene's destruction would be written into a
    // dead vector.
    void TearDown() override { engine::SetLogSink(nullptr, nullptr); }

    // The order follows the pointers: the templates are stored into the item spawner, so it must
    // exist first; the enemy prefab is known only after BuildTemplates; and the game manager comes
    // last because it takes the generator and the hero.
    void Build(engine::Scene& s) {
        engine::Camera& camera = s.CreateObject("Camera").AddComponent<engine::Camera>();
        s.CreateObject("DataManger").AddComponent<DataManger>();
        game_test::BuildSoundManagers(s);
        BuildInterface(s);
        s.CreateObject("PoolManager").AddComponent<PoolManager>();

        generator = &s.CreateObject("ObjectManager");
        generator->transform().SetPosition(kGeneratorPos);
        auto& objects = generator->AddComponent<ObjectManager>();
        items = &generator->AddComponent<ItemManager>();
        objects.itemManager = items;
        objects.enemyParent = &s.CreateObject("EnemyParent");
        BuildTemplates(s);
        objects.enemyPrefab = enemyTemplate;
        BuildTile(s);
        BuildHero(s);

        game_test::AddGameManager(s, camera, objects, s.CreateObject("RecycleObj"), hero->gameObject());
    }

    void BuildInterface(engine::Scene& s) {
        const game_test::TestInterface built = game_test::BuildTestInterface(s);
        ui = built.ui;
        hudWindow = built.hud;
    }

    void BuildTemplates(engine::Scene& s) {
        // The tag is what Webs() looks for among the generator's children.
        engine::GameObject& web = AddTemplate(s, "SpiderWeb", "ObjectDelete");
        web.AddComponent<engine::SpriteRenderer>();

        enemyTemplate = &AddTemplate(s, "Enemy", "Enemy");
        enemyTemplate->AddComponent<engine::SpriteRenderer>().size = {kEnemySize, kEnemySize};
        // Without gravity a living enemy stays at its height. A stomp raises the scale to 2, and
        // the next Init must bring it back to 0.
        enemyTemplate->AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        enemyTemplate->AddComponent<engine::BoxCollider2D>().SetSize({kEnemySize, kEnemySize});
        enemyTemplate->AddComponent<ObjMove>();
        auto& enemy = enemyTemplate->AddComponent<Enemy>();
        // The copy has no bounds check, so the enemy's array must have room for all five names.
        std::copy(kEnemySprites.begin(), kEnemySprites.end(), enemy.enemySpriteArray.begin());
        enemy.SpiderWeb = &web;

        engine::GameObject& coin = AddTemplate(s, "Coin", "Coin");
        coin.AddComponent<engine::SpriteRenderer>();
        coin.AddComponent<engine::CircleCollider2D>().SetRadius(kCoinRadius);
        coin.AddComponent<Coin>();
        items->coinPrefab = &coin;

        engine::GameObject& hat = AddTemplate(s, "Hat", "Item");
        hat.AddComponent<engine::SpriteRenderer>();
        hat.AddComponent<engine::BoxCollider2D>().SetSize({kItemSize, kItemSize});
        hat.AddComponent<ItemHat>();
        items->hatPrefab = &hat;

        engine::GameObject& rocket = AddTemplate(s, "Rocket", "Item");
        rocket.AddComponent<engine::SpriteRenderer>();
        rocket.AddComponent<engine::BoxCollider2D>().SetSize({kItemSize, kItemSize});
        rocket.AddComponent<ItemRocket>();
        items->rocketPrefab = &rocket;
    }

    void BuildTile(engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("Tile");
        o.SetTag("Tile");
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        o.AddComponent<engine::BoxCollider2D>().SetSize({1.6f, 0.4f});
        o.AddComponent<ObjMove>();
        tile = &o.AddComponent<TileGrid>();
        tile->tileSpriteArray = {"green", "brown", "yellow", "red", "blue", "blue_v"};
        // This child takes index 0, so an item put on the platform is found at index 1. The flight
        // test counts on it: two children with the item, one after the pickup.
        s.CreateObject("Effect", &o);
    }

    void BuildHero(engine::Scene& s) {
        hero =
            &game_test::BuildTestHero(s, kHeroSize, {"fox", "cat", "dinosaur", "rabbit", "penguin", "ghost"});
    }

    // An enemy as the generator places one: from the pool, then Init.
    Enemy& SpawnEnemy(EnemyType type, engine::Vec3 at = kEnemyPos) {
        // The pool may hand back an enemy that was stomped earlier, still carrying its old state,
        // so Init must run before the enemy is used.
        engine::GameObject& o = PoolManager::Instance()->GetObj("Enemy", *enemyTemplate);
        Enemy& enemy = *o.GetComponent<Enemy>();
        enemy.Init(static_cast<int>(type), at);
        return enemy;
    }

    // Puts the hero at `at` moving vertically at vy and steps until `done` holds (a contact needs a physics
    // step).
    void Touch(engine::Vec3 at, float vy, const std::function<bool()>& done) {
        // With gravity off, the hero keeps this speed until a contact changes it. At -5 it moves
        // about 0.08 units in a frame, so it still overlaps its target after the first step.
        hero->transform().SetPosition(at);
        hero->Body().SetVelocity({0, vy});
        // Stopping at the first frame that shows the effect lets the caller read speed, clip and
        // counters as the contact left them.
        for (int frame = 0; frame < 3 && !done(); ++frame)
            scene.Step(kFrame);
        // A fatal assertion leaves only this helper, not the test that called it, so the test's
        // later checks still run after a failure here.
        ASSERT_TRUE(done()) << "the hero's touch at y " << at.y << " had no effect";
    }
    // Touches the enemy where it is now; the stomp is seen as its trigger area going off.
    void TouchEnemy(Enemy& enemy, float vy, const std::function<bool()>& done) {
        // The hero's centre is put on the enemy's centre, so position favours neither outcome and
        // the vertical speed decides: at rest or falling it stomps, rising it dies.
        Touch(enemy.transform().Position(), vy, done);
    }
    void StepFor(double seconds) { RunUntil(scene.time.time + seconds); }
    // Time advances in whole frames, so this ends up to one frame, about 0.017 s, past the given
    // time. Checks around a deadline need a margin wider than that.
    void RunUntil(double gameTime) {
        while (scene.time.time < gameTime)
            scene.Step(kFrame);
    }
    // Where the hero's box overlaps the platform's top edge.
    engine::Vec3 OnTile() const { return tile->transform().Position() + engine::Vec3{0, 0.7f, 0}; }
    static bool Touchable(const Enemy& enemy) {
        // A stomped enemy stays active while it falls and merely stops taking contacts, so
        // ActiveSelf would not show the stomp.
        return enemy.gameObject().GetComponent<engine::Collider2D>()->IsSimulated();
    }
    // The source holds just the latest clip, so a test must read it before another sound is
    // played.
    std::string LastClip() const { return AudioManager::Instance()->clickAudio->clip.name; }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The webs come in the order of the generator's children, and the spider test relies on a
    // newer web following the older one.
    std::vector<engine::GameObject*> Webs() const {
        std::vector<engine::GameObject*> webs;
        for (engine::GameObject* child : generator->Children())
            if (child->CompareTag("ObjectDelete")) webs.push_back(child);
        return webs;
    }

    // Declared before the scene, which keeps a pointer to it, so the store is destroyed after the
    // scene.
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
    std::vector<std::string> log;
    // The pointers from here on are filled in while the scene is built and own nothing: the
    // objects belong to the scene and are gone with it.
    GUIManager* ui = nullptr;
    GameAndPauseWindow* hudWindow = nullptr;
    engine::GameObject* generator = nullptr;
    ItemManager* items = nullptr;
    engine::GameObject* enemyTemplate = nullptr;
    TileGrid* tile = nullptr;
    Player* hero = nullptr;
};

struct StompCase {
    const char* name;
    float vy;
    int coinsBefore;
    int coinsAfter;
};

class PickupsStompTest : public PickupsTest, public ::testing::WithParamInterface<StompCase> {};

TEST_P(PickupsStompTest, PaysScoreAndCoinsAndGivesASmallBounce) {
    const StompCase& c = GetParam();
    // Set directly, so the case near the integer limit needs no long run of stomps.
    ui->thisTimeCoinNumber = c.coinsBefore;
    Enemy& enemy = SpawnEnemy(EnemyType::RedLadybug);
    TouchEnemy(enemy, c.vy, [&] { return !Touchable(enemy); });

    EXPECT_FALSE(hero->playerIsDead);
    EXPECT_EQ(ui->thisScore, 20);
    EXPECT_EQ(hudWindow->scoreTxt->text, "20");
    EXPECT_EQ(ui->thisTimeCoinNumber, c.coinsAfter);
    EXPECT_EQ(hudWindow->coinNumberTxt->text, std::to_string(c.coinsAfter));
    EXPECT_TRUE(Logged("当局的金币数量为 " + std::to_string(c.coinsAfter)));
    EXPECT_FLOAT_EQ(hero->Body().Velocity().y, 0.7f * kJumpForce);
    const std::set<std::string> stompClips{ClipNumber(9), ClipNumber(10), ClipNumber(11)};
    EXPECT_TRUE(stompClips.contains(LastClip())) << LastClip();
    EXPECT_GT(scene.rumble.milliseconds, 0) << "a pad rumbles";

    auto& body = *enemy.gameObject().GetComponent<engine::Rigidbody2D>();
    // Read right after the contact, while the upward push still outweighs the gravity that has
    // just been switched on.
    EXPECT_EQ(body.GravityScale(), 2);
    EXPECT_GT(body.Velocity().y, 0) << "the dead enemy jumps up before it falls";
}

// A stomp pays 5 coins, so 7 become 12. In the full purse, the largest int less 2 plus 5 would
// overflow, and the count must stop at the largest int. The first row shows that a hero at rest,
// with speed 0, stomps too.
INSTANTIATE_TEST_SUITE_P(Contacts, PickupsStompTest,
                         ::testing::Values(StompCase{"Still", 0, 0, 5}, StompCase{"Falling", -5, 0, 5},
                                           StompCase{"FallingWithCoins", -5, 7, 12},
                                           StompCase{"FullPurse", -5, kMaxCount - 2, kMaxCount}),
                         kCaseName);

TEST_F(PickupsTest, WithTheSoundOffAStompRumblesNoPad) {
    AudioManager::Instance()->AudioIsOpen = 0;
    Enemy& enemy = SpawnEnemy(EnemyType::RedLadybug);
    // The touch itself asserts that the stomp happened, so a rumble of 0 means it was held back
    // and not that the hero missed.
    TouchEnemy(enemy, -5, [&] { return !Touchable(enemy); });
    EXPECT_EQ(scene.rumble.milliseconds, 0);
}

TEST_F(PickupsTest, StompBounceIsWeakerThanAPlatformBounce) {
    // A hero 1.2 high with its centre 0.7 above the platform's has its lower edge at 0.1, inside
    // the platform, whose top lies at 0.2. The bounce is read before the stomp overwrites the same
    // velocity.
    Touch(OnTile(), -5, [&] { return hero->Body().Velocity().y > 0; });
    const float platformBounce = hero->Body().Velocity().y;

    Enemy& enemy = SpawnEnemy(EnemyType::YellowBlueBee);
    TouchEnemy(enemy, -5, [&] { return !Touchable(enemy); });
    EXPECT_FLOAT_EQ(hero->Body().Velocity().y, 0.7f * platformBounce);
    EXPECT_LT(hero->Body().Velocity().y, platformBounce);
}

TEST_F(PickupsTest, StompSoundsAreClipsNineToEleven) {
    std::set<std::string> heard;
    // A round takes at most 3 frames, so all 40 fit in 2 seconds, before the first stomped enemy
    // returns to the pool after 3. If the three clips are equally likely, the chance of missing
    // one is below one in a million.
    for (int i = 0; i < 40; ++i) {
        Enemy& enemy = SpawnEnemy(EnemyType::RedLadybug);
        TouchEnemy(enemy, -5, [&] { return !Touchable(enemy); });
        heard.insert(LastClip());
    }
    EXPECT_EQ(heard, (std::set<std::string>{ClipNumber(9), ClipNumber(10), ClipNumber(11)}));
    EXPECT_EQ(ui->thisScore, 40 * 20);
}

TEST_F(PickupsTest, AHeroRisingIntoAnEnemyDiesEvenRightAfterABounceAndTheEnemyLives) {
    Touch(OnTile(), -5, [&] { return hero->Body().Velocity().y > 0; });
    Enemy& enemy = SpawnEnemy(EnemyType::BrownOwl);
    // The hero carries the speed the platform has just given it, so a recent bounce must grant no
    // protection. The wait is for the hero's death, since the enemy is expected to stay touchable.
    TouchEnemy(enemy, hero->Body().Velocity().y, [&] { return hero->playerIsDead; });

    const std::set<std::string> deathClips{ClipNumber(5), ClipNumber(6), ClipNumber(7), ClipNumber(8)};
    EXPECT_TRUE(deathClips.contains(LastClip())) << LastClip();
    EXPECT_EQ(GameManager::Instance()->GameState, GameState::Over);
    EXPECT_EQ(ui->thisScore, 0);
    EXPECT_EQ(ui->thisTimeCoinNumber, 0);
    // Half a second leaves time for a delayed effect on the enemy to show, such as falling,
    // spinning or being put away.
    StepFor(0.5);
    EXPECT_TRUE(enemy.gameObject().ActiveSelf());
    EXPECT_TRUE(Touchable(enemy));
    EXPECT_EQ(enemy.gameObject().GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    EXPECT_EQ(enemy.transform().Rotation(), 0) << "no death spin";
}

TEST_F(PickupsTest, AStompedEnemyNeverTriggersAgainAndGoesBackToThePoolOnceAfterThreeSeconds) {
    Enemy& enemy = SpawnEnemy(EnemyType::PurpleSpider);
    TouchEnemy(enemy, -5, [&] { return !Touchable(enemy); });
    const double stompedAt = scene.time.time;
    // Each round puts the hero back on the falling enemy with a stomping speed and gives the
    // physics two steps to report a contact. A second stomp would raise the score to 40 and could
    // queue the enemy for the pool again.
    for (int i = 0; i < 5; ++i) {
        hero->transform().SetPosition(enemy.transform().Position());
        hero->Body().SetVelocity({0, -5});
        scene.Step(kFrame);
        scene.Step(kFrame);
    }
    EXPECT_EQ(ui->thisScore, 20);
    EXPECT_EQ(ui->thisTimeCoinNumber, 5);

    // The checks 0.1 s either side of 3 seconds allow for whole-frame stepping.
    RunUntil(stompedAt + 2.9);
    EXPECT_TRUE(enemy.gameObject().ActiveSelf()) << "still falling";
    RunUntil(stompedAt + 3.1);
    EXPECT_FALSE(enemy.gameObject().ActiveSelf());

    // The first request must return the stomped enemy and the second a different object. Were it
    // queued twice, the pool would hand the same enemy to two users.
    engine::GameObject& again = PoolManager::Instance()->GetObj("Enemy", *enemyTemplate);
    EXPECT_EQ(&again, &enemy.gameObject());
    EXPECT_NE(&PoolManager::Instance()->GetObj("Enemy", *enemyTemplate), &enemy.gameObject())
        << "it was queued only once";

    // Placed anew it is upright, resting and touchable again.
    enemy.Init(static_cast<int>(EnemyType::RedLadybug), kEnemyPos);
    EXPECT_EQ(enemy.transform().Rotation(), 0);
    EXPECT_EQ(enemy.gameObject().GetComponent<engine::Rigidbody2D>()->GravityScale(), 0);
    // A second 20 points, making 40, proves that Init has switched the contacts back on.
    TouchEnemy(enemy, -5, [&] { return !Touchable(enemy); });
    EXPECT_EQ(ui->thisScore, 40);
}

struct LookCase {
    const char* name;
    EnemyType type;
    // All sprites the kind may show. The set must match exactly, so a missing sprite fails as well
    // as a foreign one.
    std::set<std::string> sprites;
    bool horizontal;
};

class PickupsLookTest : public PickupsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PickupsLookTest, EachKindHasItsLookAndWay) {
    const LookCase& c = GetParam();
    Enemy& enemy = SpawnEnemy(c.type);
    std::set<std::string> shown;
    for (int i = 0; i < 100; ++i) {
        // Turned on purpose, so that the check for 0 below shows that Init resets the rotation.
        enemy.transform().SetRotation(45);
        enemy.Init(static_cast<int>(c.type), kEnemyPos);
        shown.insert(enemy.gameObject().GetComponent<engine::SpriteRenderer>()->sprite);
        EXPECT_EQ(enemy.transform().Rotation(), 0);
    }
    EXPECT_EQ(shown, c.sprites);
    EXPECT_EQ(enemy.currentEnemyType, c.type);
    EXPECT_EQ(enemy.gameObject().GetComponent<ObjMove>()->isHorizontal, c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupsLookTest,
                         ::testing::Values(LookCase{"Ladybug", EnemyType::RedLadybug, {"ladybug"}, true},
                                           LookCase{"Bee", EnemyType::YellowBlueBee, {"bee"}, false},
                                           LookCase{"Spider", EnemyType::PurpleSpider, {"spider"}, false},
                                           LookCase{"Owl", EnemyType::BrownOwl, {"owl", "owl_blink"}, true}),
                         kCaseName);

struct RoamCase {
    const char* name;
    EnemyType type;
    // The lower bound is half the upper one and catches an enemy that hardly moves or turns too
    // early.
    float farthestMin;
    float farthestMax;
};

class PickupsRoamTest : public PickupsTest, public ::testing::WithParamInterface<RoamCase> {};

// The right-hand turning point: the ladybug's within 0.5, the owl's within three quarters of the half view.
TEST_P(PickupsRoamTest, SidewaysEnemiesTurnWithinTheirReach) {
    const RoamCase& c = GetParam();
    // Starting at x 0 makes the largest x reached equal to the distance of the right-hand turn.
    Enemy& enemy = SpawnEnemy(c.type, {0, kEnemyPos.y, 0});
    float farthest = enemy.transform().Position().x;
    while (scene.time.time < 20) {
        scene.Step(kFrame);
        farthest = std::max(farthest, enemy.transform().Position().x);
    }
    EXPECT_GE(farthest, c.farthestMin);
    EXPECT_LE(farthest, c.farthestMax);
}

// For the owl the bounds come to 0.375 * 6.75 = 2.53 and 0.75 * 6.75 = 5.06.
INSTANTIATE_TEST_SUITE_P(Kinds, PickupsRoamTest,
                         ::testing::Values(RoamCase{"Ladybug", EnemyType::RedLadybug, 0.25f, 0.5f},
                                           RoamCase{"Owl", EnemyType::BrownOwl, 0.375f * kHalfViewWidth,
                                                    0.75f * kHalfViewWidth}),
                         kCaseName);

TEST_F(PickupsTest, EverySpiderPlacementSpinsANewWebAboveIt) {
    Enemy& spider = SpawnEnemy(EnemyType::PurpleSpider, {1, 4, 0});
    ASSERT_EQ(Webs().size(), 1u);
    engine::GameObject& first = *Webs()[0];
    EXPECT_TRUE(first.ActiveInHierarchy());
    // The web hangs 2.5 above the spider: 4 + 2.5 = 6.5 here, and 8 + 2.5 = 10.5 for the second
    // placement.
    ExpectAt(first, {1, 6.5f, 0});

    // Recycling puts the spider back in the pool, so the next spawn reuses it and shows that a
    // reused spider spins a web too, not just a new one.
    spider.EnemyRecycle();
    Enemy& again = SpawnEnemy(EnemyType::PurpleSpider, {-2, 8, 0});
    ASSERT_EQ(&again, &spider) << "the pooled spider is reused";
    const std::vector<engine::GameObject*> webs = Webs();
    ASSERT_EQ(webs.size(), 2u);
    ExpectAt(*webs[1], {-2, 10.5f, 0});
    ExpectAt(first, {1, 6.5f, 0}); // the old web stays
    EXPECT_EQ(spider.gameObject().ChildCount(), 0) << "webs do not hang on the spider";
}

TEST_F(PickupsTest, ACoinIsWorthOneCoinAndTwoPointsAndGoesBackToThePool) {
    items->SpawnCoin(5);
    ASSERT_EQ(generator->ChildCount(), 1);
    engine::GameObject& coin = *generator->Child(0);
    // Falling here and rising at the second coin: unlike an enemy, a coin is taken in either
    // direction.
    Touch(coin.transform().Position(), -5, [&] { return !coin.ActiveSelf(); });
    EXPECT_EQ(ui->thisTimeCoinNumber, 1);
    EXPECT_EQ(hudWindow->coinNumberTxt->text, "1");
    EXPECT_EQ(ui->thisScore, 2);
    EXPECT_EQ(hudWindow->scoreTxt->text, "2");
    EXPECT_EQ(LastClip(), ClipNumber(4));
    EXPECT_TRUE(Logged("当局的金币数量为 1"));

    items->SpawnCoin(9);
    // The count includes inactive children, so staying at 1 means that the collected coin was
    // reused and no second one was made.
    ASSERT_EQ(generator->ChildCount(), 1) << "the waiting coin is placed again";
    EXPECT_TRUE(coin.ActiveSelf());
    Touch(coin.transform().Position(), 3, [&] { return !coin.ActiveSelf(); });
    EXPECT_EQ(ui->thisTimeCoinNumber, 2);
    EXPECT_EQ(ui->thisScore, 4);
}

TEST_F(PickupsTest, CoinsLieInsideTheEdgesAndWithinTwoPointEightAboveTheHeight) {
    constexpr float kHeight = 5;
    constexpr float kEps = 1e-4f;
    const GameManager& game = *GameManager::Instance();
    // Each minimum starts above the range and each maximum at or below it, so the first coin
    // replaces them all.
    float minX = game.rightEdge, maxX = game.leftEdge, minY = kHeight + 3, maxY = kHeight - 1;
    for (int i = 0; i < 200; ++i) {
        items->SpawnCoin(kHeight);
        ASSERT_EQ(generator->ChildCount(), 1);
        engine::GameObject& coin = *generator->Child(0);
        const engine::Vec3 p = coin.transform().Position();
        ASSERT_GE(p.x, game.leftEdge + 0.5f - kEps);
        ASSERT_LE(p.x, game.rightEdge - 0.5f + kEps);
        ASSERT_GE(p.y, kHeight - kEps);
        ASSERT_LE(p.y, kHeight + 2.8f + kEps);
        ASSERT_NEAR(p.z, kGeneratorPos.z, kEps) << "the item spawner's own z";
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Putting the coin back each round keeps the generator at one child, which the count check
        // at the top of the loop needs.
        coin.GetComponent<Coin>()->CoinRecycle();
    }
    EXPECT_GT(maxX - minX, 10) << "spread between the edges";
    // The heights can spread over 2.8, so 200 coins must cover most of that range, not merely stay
    // inside it.
    EXPECT_GT(maxY - minY, 2.5f);
}

struct FlightCase {
    const char* name;
    void (*create)(ItemManager&, TileGrid&);
    float seconds;
    float speed;
    // Index of the look the hero wears in flight. It must be 0 or 1, because the test takes 1 -
    // child as the other look.
    int child;
};

class PickupsFlightTest : public PickupsTest, public ::testing::WithParamInterface<FlightCase> {};

// The hero is set 0.9 above the item. Half the hero and half the item make 0.6 + 0.4 = 1.0, so
// they overlap by 0.1. The hero's lower edge is then 0.8 above the platform's centre, clear of its
// top at 0.2, so no platform bounce can interfere.
TEST_P(PickupsFlightTest, AnItemOnAPlatformStartsAFlightAndLeavesThePlatform) {
    const FlightCase& c = GetParam();
    c.create(*items, *tile);
    // Set by hand, so the later check that it is false proves that the pickup cleared it and the
    // platform can tell its item is gone.
    tile->isHaveItem = true;
    ASSERT_EQ(tile->gameObject().ChildCount(), 2);
    engine::GameObject& item = *tile->gameObject().Child(1);
    EXPECT_TRUE(item.ActiveInHierarchy());
    ExpectAt(item, tile->transform().Position() + engine::Vec3{0, 0.5f, 0});
    // A handle can be tested after the pickup, so the test can tell an item put away from one
    // destroyed, where a plain reference would dangle.
    const engine::ObjectHandle itemHandle = item.Handle();

    // Above the item, clear of the platform.
    Touch(item.transform().Position() + engine::Vec3{0, 0.9f, 0}, 0, [&] { return hero->isFly; });
    const double tookAt = scene.time.time;
    EXPECT_FALSE(tile->isHaveItem);
    EXPECT_FLOAT_EQ(hero->flySpeed, c.speed);
    EXPECT_TRUE(game_test::WornLook(hero->gameObject(), c.child).ActiveSelf());
    EXPECT_FALSE(game_test::WornLook(hero->gameObject(), 1 - c.child).ActiveSelf());
    ASSERT_TRUE(itemHandle);
    EXPECT_FALSE(itemHandle.Get()->ActiveSelf()) << "the item is put away in the pool";
    EXPECT_EQ(tile->gameObject().ChildCount(), 1);

    // The margin of 0.05 s is three frames on either side: the hat's flight must still last at
    // 1.95 s and be over at 2.05 s, the rocket's at 2.95 s and 3.05 s.
    RunUntil(tookAt + c.seconds - 0.05);
    EXPECT_TRUE(hero->isFly);
    RunUntil(tookAt + c.seconds + 0.05);
    EXPECT_FALSE(hero->isFly);
    EXPECT_FALSE(game_test::WornLook(hero->gameObject(), c.child).ActiveSelf());
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the case.
INSTANTIATE_TEST_SUITE_P(
    Items, PickupsFlightTest,
    ::testing::Values(FlightCase{"Hat", [](ItemManager& m, TileGrid& t) { m.CreateHat(t); }, 2, 15, 0},
                      FlightCase{"Rocket", [](ItemManager& m, TileGrid& t) { m.CreateRocket(t); }, 3, 20, 1}),
    kCaseName);

} // namespace
