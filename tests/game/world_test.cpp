/*
 * Runs the platform world in a test scene: drawing and placing the platform column, the coins,
 * hats, rockets and enemies that come with new platforms, the movers, the object pool, the
 * recycler and the background choice. WorldTest builds the scene for each test. Its helpers lay a
 * column through ObjectManager::Init, move single platforms back to the top, and turn heights into
 * kinds and gaps that can be compared. Checks read component state and the log lines collected
 * since setup, so the game's log texts matter here too. Random draws are checked by exact ranges
 * and by frequencies with a tolerance.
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
#include "engine/render/Background.h"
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
#include "world/Platform.h"
#include "world/PoolManager.h"
#include "world/RandomBG.h"
#include "world/RecycleObj.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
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
// Slack for positions that went through float sums. Where a test compares with EXPECT_EQ instead,
// the value has to be reproduced exactly.
constexpr float kEps = 1e-3f;
constexpr float kJumpForce = 10;
constexpr float kHeroSize = 1.2f;
constexpr engine::Vec2 kTileSize{1.6f, 0.4f};
// The picture of a SuperjumpRed platform is taller than the 0.4 of the other kinds, while its
// collider keeps kTileSize.
constexpr float kSpringPictureHeight = 0.6f;
// Number of platforms that ObjectManager::Init lays. Tests also use it as the modulus when they
// recycle the column round and round from bottom to top.
constexpr int kColumn = 60;
// Half the view's height is 12 (kRecyclerY is 1.5 times -12), and 12 * 9 / 16 gives 6.75. The
// screen size set in SetUp has to keep this ratio.
constexpr float kHalfWidth = 6.75f;                 // the view at 9:16
constexpr float kFirstHeight = -1.35f * kHalfWidth; // 1.35 x the left edge
constexpr float kRecyclerY = -18;                   // 1.5 x the bottom edge of a view centred on 0
// Not zero on purpose of the depth checks: platforms must take 0.25 from the generator, while
// movers and enemies end at depth 0.
constexpr float kGeneratorZ = 0.25f;
// Says "code where the Tile is generated, the recursive method was called". It is matched as the
// start of a log line and counts how often a kind was drawn again.
constexpr const char* kRedrawLine = "Tile 生成处的代码，递归方法被调用了";
// Says "deleted the item". It is compared with whole log lines, so the text has to match the
// game's to the letter.
constexpr const char* kItemDeletedLine = "删除了道具";

// Indexed by the numeric value of TileType, so the order must follow the enum, as it must for
// KindName's names and for kGaps.
const std::array<std::string, kTileTypeCount> kTileSprites{
    "tile_normal_green",  "tile_broken_brown",         "tile_oncejump_yellow",
    "tile_superjump_red", "tile_move_horizontal_blue", "tile_move_vertical_blue"};
// Three normal and two special sprites make the 5 that the background test expects in the log.
// Changing either list means changing that text as well.
const std::vector<std::string> kNormalBackgrounds{"bg_normal_1", "bg_normal_2", "bg_normal_3"};
const std::vector<std::string> kSpecialBackgrounds{"bg_special_1", "bg_special_2"};

std::string KindName(TileType kind) {
    static const std::array<const char*, kTileTypeCount> names{"NormalGreen",        "BrokenBrown",
                                                               "OncejumpYellow",     "SuperjumpRed",
                                                               "HorizontalmoveBlue", "VerticalmoveBlue"};
    return names[static_cast<std::size_t>(kind)];
}

struct Gap {
    float min;
    float max;
};

// Each kind has a narrow gap range of its own; the broken one is shortened to 0.35 of it after a BrokenBrown.
constexpr std::array<Gap, kTileTypeCount> kGaps{
    {{1.0f, 1.2f}, {2.0f, 2.4f}, {1.3f, 1.5f}, {1.6f, 1.8f}, {1.9f, 2.1f}, {2.2f, 2.4f}}};
// Works out to 0.7 up to 0.84, well below the full broken range of 2.0 to 2.4, so a placement
// shows which of the two rules was used.
constexpr Gap kShortBrokenGap{0.35f * 2.0f, 0.35f * 2.4f};
constexpr Gap kNoGap{0, 0};

using Weights = std::array<float, kTileTypeCount>; // in TileType order

// A tuning table with these weights and the gaps above; the movers stand still, so a column stays put.
TileData_SO Table(const Weights& w) {
    TileData_SO d;
    d.normal_Weights = w[0];
    d.normal_BornPosMin = kGaps[0].min;
    d.normal_BornPosMax = kGaps[0].max;
    d.broken_Weights = w[1];
    d.broken_BornPosMin = kGaps[1].min;
    d.broken_BornPosMax = kGaps[1].max;
    d.Oncejump_Weights = w[2];
    d.Oncejump_BornPosMin = kGaps[2].min;
    d.Oncejump_BornPosMax = kGaps[2].max;
    d.Superjump_Weights = w[3];
    d.Superjump_BornPosMin = kGaps[3].min;
    d.Superjump_BornPosMax = kGaps[3].max;
    d.Homove_Weights = w[4];
    d.Homove_BornPosMin = kGaps[4].min;
    d.Homove_BornPosMax = kGaps[4].max;
    // Only the travel is set for the two moving kinds. Their speeds keep the defaults of
    // TileData_SO, and a column that stays put depends on that.
    d.Homove_MoveDistance = 2;
    d.Vemove_Weights = w[5];
    d.Vemove_BornPosMin = kGaps[5].min;
    d.Vemove_BornPosMax = kGaps[5].max;
    d.Vemove_MoveDistance = 2;
    return d;
}

const Weights kOnlyNormal{1, 0, 0, 0, 0, 0};

// One placement of the column: its kind, its height and the rise to the next platform.
struct Placement {
    // The kind read back from the platform after any redraw, not the kind that was drawn first.
    TileType kind;
    float y;
    // Belongs to the platform below the gap: a kind's own range decides how far above it the next
    // platform lies.
    float gap;
};

// A run's world: the controller with its managers and windows, the generator with the item spawner and
// the enemy parent, the pool, the recycler, the background picker, the hero and the inactive templates.
class WorldTest : public ::testing::Test {
protected:
    // The order counts. The screen size and the store are in place before the scene is built, the
    // first step lets the components start, and only then is the log sink attached, so the log
    // begins without the lines of the startup.
    void SetUp() override {
        scene.input.screenSize = {1080, 1920};
        scene.SetStore(&store);
        scene.Load([this](engine::Scene& s) { Build(s); });
        scene.Step(kFrame); // the controller starts and hides the recycler; the hero hides itself
        engine::SetLogSink(&CollectLog, &log);
    }
    // The sink points at a member of the fixture. Members are destroyed in reverse order, the log
    // before the scene, so the sink must be detached here or a line logged while the scene goes
    // down would write into a dead vector.
    void TearDown() override { engine::SetLogSink(nullptr, nullptr); }

    // Creates the objects in order of need: the item manager exists before BuildTemplates hands it
    // its prefabs, the templates exist before the generator is pointed at them, and AddGameManager
    // comes last because it takes the interface, sounds, data, generator and recycler made before
    // it.
    void Build(engine::Scene& s) {
        s.CreateObject("Camera").AddComponent<engine::Camera>();
        data = &s.CreateObject("DataManger").AddComponent<DataManger>();
        const game_test::SoundManagers sound = game_test::BuildSoundManagers(s);
        BuildInterface(s);
        pool = &s.CreateObject("PoolManager").AddComponent<PoolManager>();

        engine::GameObject& backgroundObject = s.CreateObject("Background");
        background = &backgroundObject.AddComponent<engine::Background>();
        picker = &backgroundObject.AddComponent<RandomBG>();
        picker->BgSprites_normal = kNormalBackgrounds;
        picker->BgSprites_special = kSpecialBackgrounds;
        picker->spriteRenderer = background;

        generator = &s.CreateObject("ObjectManager");
        // Placed at a depth of its own so that the tests can tell whether platforms take over the
        // generator's z.
        generator->transform().SetPosition({0, 0, kGeneratorZ});
        objects = &generator->AddComponent<ObjectManager>();
        items = &generator->AddComponent<ItemManager>();
        objects->itemManager = items;
        enemyParent = &s.CreateObject("EnemyParent");
        objects->enemyParent = enemyParent;
        BuildTemplates(s);
        objects->tilePrefab = tileTemplate;
        objects->enemyPrefab = enemyTemplate;

        engine::GameObject& recyclerObject = s.CreateObject("RecycleObj");
        recyclerObject.transform().SetPosition({0, kRecyclerY, 0});
        recyclerObject.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        // 40 wide against a view of 13.5, so nothing between the edges can fall past it. With a
        // height of 2 around y -18 it covers -19 to -17 at the start.
        recyclerObject.AddComponent<engine::BoxCollider2D>().SetSize({40, 2});
        recyclerObject.AddComponent<RecycleObj>();
        recycler = &recyclerObject;
        BuildHero(s);

        game_test::AddGameManager(s, *ui, sound, *data, *objects, *recycler);
    }

    void BuildInterface(engine::Scene& s) {
        const game_test::TestInterface built = game_test::BuildTestInterface(s);
        ui = built.ui;
        hudWindow = built.hud;
    }

    void BuildTemplates(engine::Scene& s) {
        tileTemplate = &AddTemplate(s, "Tile", "Tile");
        tileTemplate->AddComponent<engine::SpriteRenderer>().size = kTileSize;
        tileTemplate->AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        tileTemplate->AddComponent<engine::BoxCollider2D>().SetSize(kTileSize);
        // Starts disabled; TileGrid::Init turns it on for the two moving kinds and off again for
        // the others.
        tileTemplate->AddComponent<ObjMove>().SetEnabled(false);
        tileTemplate->AddComponent<TileGrid>().tileSpriteArray = kTileSprites;
        // The effect is child 0 of each platform copied from this template. The tests build on
        // that: one child means a bare platform, two mean that it carries an item, and the item is
        // Child(1).
        s.CreateObject("Effect", tileTemplate).SetActive(false);

        webTemplate = &AddTemplate(s, "SpiderWeb", "ObjectDelete");
        webTemplate->AddComponent<engine::SpriteRenderer>();
        webTemplate->AddComponent<engine::BoxCollider2D>();

        enemyTemplate = &AddTemplate(s, "Enemy", "Enemy");
        enemyTemplate->AddComponent<engine::SpriteRenderer>();
        enemyTemplate->AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        enemyTemplate->AddComponent<engine::BoxCollider2D>();
        enemyTemplate->AddComponent<ObjMove>();
        auto& enemy = enemyTemplate->AddComponent<Enemy>();
        enemy.enemySpriteArray = {"enemy_ladybug", "enemy_bee", "enemy_spider", "enemy_owl_a", "enemy_owl_b"};
        // The web template has to be built before the enemy, since the enemy template stores a
        // pointer to it here.
        enemy.SpiderWeb = webTemplate;

        coinTemplate = &AddTemplate(s, "Coin", "Coin");
        coinTemplate->AddComponent<engine::SpriteRenderer>();
        coinTemplate->AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        coinTemplate->AddComponent<Coin>();
        items->coinPrefab = coinTemplate;

        hatTemplate = &AddTemplate(s, "Hat", "Item");
        hatTemplate->AddComponent<engine::SpriteRenderer>();
        hatTemplate->AddComponent<engine::BoxCollider2D>();
        hatTemplate->AddComponent<ItemHat>();
        items->hatPrefab = hatTemplate;

        engine::GameObject& rocket = AddTemplate(s, "Rocket", "Item");
        rocket.AddComponent<engine::SpriteRenderer>();
        rocket.AddComponent<engine::BoxCollider2D>();
        rocket.AddComponent<ItemRocket>();
        items->rocketPrefab = &rocket;
    }

    void BuildHero(engine::Scene& s) {
        hero = &game_test::BuildTestHero(
            s, kHeroSize,
            {"hero_fox", "hero_luckycat", "hero_dinosaur", "hero_rabbit", "hero_penguin", "hero_ghost"});
    }

    // The hero in play at `at`, moving vertically at vy, floating (no gravity).
    void ReadyHero(engine::Vec3 at, float vy) {
        // Puts the hero back into play by Init and activation before the test's own jump force,
        // position and speed are written.
        hero->Init();
        hero->gameObject().SetActive(true);
        hero->jumpForce = kJumpForce;
        // Without gravity the vertical speed changes only through a contact, so a test can compare
        // it directly with the given vy or with the jump speed.
        hero->Body().SetGravityScale(0);
        hero->transform().SetPosition(at);
        hero->Body().SetVelocity({0, vy});
    }

    // Lays a run's column with this table; the platforms in placement order.
    std::vector<TileGrid*> Lay(const TileData_SO& table) {
        // The table must be in place before Init, which draws the whole column from it.
        objects->tileData = table;
        objects->Init();
        std::vector<TileGrid*> column;
        for (engine::GameObject* child : generator->Children()) {
            // The generator also holds coins and webs, and hidden objects that wait in the pool,
            // so only active children with a TileGrid count.
            if (child->ActiveInHierarchy() && child->GetComponent<TileGrid>() != nullptr)
                column.push_back(child->GetComponent<TileGrid>());
        }
        return column;
    }

    // Turns heights into gaps. The topmost platform has no neighbour above, so its gap ends at
    // currentBornItemHeight, the height where the next platform would go. A column of 60 therefore
    // gives 60 gaps, not 59.
    std::vector<Placement> Placements(const std::vector<TileGrid*>& column) const {
        std::vector<Placement> placed;
        for (std::size_t i = 0; i < column.size(); ++i) {
            const float y = column[i]->transform().Position().y;
            const float next = i + 1 < column.size() ? column[i + 1]->transform().Position().y
                                                     : objects->currentBornItemHeight;
            placed.push_back({column[i]->currentTileType, y, next - y});
        }
        return placed;
    }

    // Recycles the platform as the recycler does and returns the placement it was turned into.
    Placement Recycle(TileGrid& tile) {
        // Read before the call, because RecycleTile places the platform at this height and then
        // moves currentBornItemHeight up by the new gap. The difference between the two readings
        // is the gap returned below.
        const float height = objects->currentBornItemHeight;
        objects->RecycleTile(tile);
        EXPECT_NEAR(tile.transform().Position().y, height, kEps) << "the recycled platform goes to the top";
        return {tile.currentTileType, height, objects->currentBornItemHeight - height};
    }

    // Takes a platform from the pool and places it by hand. It isn't put under the generator here,
    // so it is no part of a column that Lay returns.
    TileGrid& NewTile(TileType kind, engine::Vec3 at) {
        TileGrid& tile = *pool->GetObj("Tile", *tileTemplate).GetComponent<TileGrid>();
        tile.Init(kind, at);
        return tile;
    }

    // A bare object with an ObjMove and nothing else, so its motion can be measured without
    // platform, enemy or collider code taking part.
    ObjMove& Mover(engine::Vec3 at) {
        engine::GameObject& o = scene.CreateObject("Mover");
        o.transform().SetPosition(at);
        return o.AddComponent<ObjMove>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    // Name of the clip last put on the click source; an empty name means that no sound was played
    // on it.
    std::string LastClip() const { return AudioManager::Instance()->clickAudio->clip.name; }
    int LinesStartingWith(std::string_view prefix) const {
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Looks at direct children only. Coins lie directly under the generator and are found this
    // way, while hats and rockets hang on their platform and are not.
    int ActiveChildrenTagged(const engine::GameObject& parent, const char* tag) const {
        const auto& children = parent.Children();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [&](engine::GameObject* c) {
            return c->ActiveInHierarchy() && c->CompareTag(tag);
        }));
    }

    // Declared before the scene, which keeps a pointer to it: members are destroyed in reverse
    // order, so the store outlives its user.
    engine::KeyValueStore store = engine::KeyValueStore::InMemory();
    engine::Scene scene;
    std::vector<std::string> log;
    DataManger* data = nullptr;
    GUIManager* ui = nullptr;
    GameAndPauseWindow* hudWindow = nullptr;
    PoolManager* pool = nullptr;
    engine::Background* background = nullptr;
    RandomBG* picker = nullptr;
    engine::GameObject* generator = nullptr;
    ObjectManager* objects = nullptr;
    ItemManager* items = nullptr;
    engine::GameObject* enemyParent = nullptr;
    engine::GameObject* tileTemplate = nullptr;
    engine::GameObject* webTemplate = nullptr;
    engine::GameObject* enemyTemplate = nullptr;
    engine::GameObject* coinTemplate = nullptr;
    engine::GameObject* hatTemplate = nullptr;
    engine::GameObject* recycler = nullptr;
    Player* hero = nullptr;
};

// ---- The kind draw -------------------------------------------------------------------------------------

struct Expected {
    TileType kind;
    Gap gap;
};

// One tuning table with the sequence of kinds it must give: the head once from the start of the
// run, then the cycle repeated up to the last platform.
struct DrawCase {
    const char* name;
    Weights weights;
    std::vector<Expected> head;  // the first placements of the run
    std::vector<Expected> cycle; // then repeated
    // How many times a kind is drawn again while the column is laid. In the BrokenBrown row case
    // the head of 3 has one redraw and the other 57 placements hold 14 full cycles of 4 with one
    // each, which makes 15.
    int redrawLines;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it for the parameter in its
// messages; without it a struct is shown as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldDrawTest : public WorldTest, public ::testing::WithParamInterface<DrawCase> {};

// Lays one column and compares each placement with the expected sequence. ASSERT is used for kinds
// and gaps since one shifted placement would put all later ones out of step and flood the output.
TEST_P(WorldDrawTest, KindsAndGapsOfTheColumn) {
    const DrawCase& c = GetParam();
    const std::vector<Placement> placed = Placements(Lay(Table(c.weights)));
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(kColumn));
    EXPECT_NEAR(placed[0].y, kFirstHeight, kEps);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // With a head of 3 and a cycle of 4, placement 2 is head[2], placement 3 is cycle[0],
        // placement 6 is cycle[3] and placement 7 starts the cycle again.
        const Expected& e = i < c.head.size() ? c.head[i] : c.cycle[(i - c.head.size()) % c.cycle.size()];
        ASSERT_EQ(KindName(placed[i].kind), KindName(e.kind)) << "placement " << i;
        ASSERT_GE(placed[i].gap, e.gap.min - kEps) << "placement " << i;
        ASSERT_LE(placed[i].gap, e.gap.max + kEps) << "placement " << i;
    }
    EXPECT_EQ(LinesStartingWith(kRedrawLine), c.redrawLines);
}

const Expected kShortBroken{TileType::BrokenBrown, kShortBrokenGap};
const Expected kRedrawnRed{TileType::SuperjumpRed, kShortBrokenGap}; // the broken gap already added stays

INSTANTIATE_TEST_SUITE_P(
    Tables, WorldDrawTest,
    ::testing::Values(
        // A draw of the whole (zero) total: NormalGreen without a gap, every platform at one height.
        DrawCase{"ZeroTotalStacksNormalGreen", {0, 0, 0, 0, 0, 0}, {}, {{TileType::NormalGreen, kNoGap}}, 0},
        DrawCase{"OnlyNormalGreen", kOnlyNormal, {}, {{TileType::NormalGreen, kGaps[0]}}, 0},
        DrawCase{"OnlyOncejumpYellow", {0, 0, 2, 0, 0, 0}, {}, {{TileType::OncejumpYellow, kGaps[2]}}, 0},
        DrawCase{"OnlySuperjumpRed", {0, 0, 0, 3, 0, 0}, {}, {{TileType::SuperjumpRed, kGaps[3]}}, 0},
        DrawCase{
            "OnlyHorizontalmoveBlue", {0, 0, 0, 0, 1, 0}, {}, {{TileType::HorizontalmoveBlue, kGaps[4]}}, 0},
        DrawCase{"OnlyVerticalmoveBlue", {0, 0, 0, 0, 0, 7}, {}, {{TileType::VerticalmoveBlue, kGaps[5]}}, 0},
        // The run starts as if after a BrokenBrown: short gaps from the first on; nothing to redraw to.
        DrawCase{"OnlyBrokenBrownStaysBrokenWithShortGaps", {0, 4, 0, 0, 0, 0}, {}, {kShortBroken}, 0},
        // Rows of BrokenBrown (the red's chance is one in a million): the third at the start of the run and
        // the fourth after that are redrawn by the other kinds' weights; the next BrokenBrown begins a row.
        DrawCase{"BrokenRowsEndInARedrawnKind",
                 {0, 1e6f, 0, 1, 0, 0},
                 {kShortBroken, kShortBroken, kRedrawnRed},
                 {{TileType::BrokenBrown, kGaps[1]}, kShortBroken, kShortBroken, kRedrawnRed},
                 15}),
    [](const auto& info) { return std::string(info.param.name); });

// The weights 1, 2 and 1 have a total of 4, so the shares must come near 0.25, 0.5 and 0.25. The
// 60 first platforms and 3000 recycled ones are counted together, which shows that both ways of
// placing draw alike.
TEST_F(WorldTest, KindsComeByTheirWeightsAndGapsSpreadOverTheirRanges) {
    const std::vector<TileGrid*> column = Lay(Table({1, 0, 2, 0, 0, 1}));
    std::vector<Placement> placed = Placements(column);
    for (int i = 0; i < 3000; ++i)
        placed.push_back(Recycle(*column[static_cast<std::size_t>(i % kColumn)]));

    std::map<TileType, int> count;
    std::map<TileType, std::pair<float, float>> gapSpan; // lowest and highest gap seen
    for (const Placement& p : placed) {
        ++count[p.kind];
        // The first gap of a kind starts its span as both lowest and highest. Later ones leave the
        // entry as it is here and widen it in the next statement.
        auto [it, added] = gapSpan.try_emplace(p.kind, p.gap, p.gap);
        it->second = {std::min(it->second.first, p.gap), std::max(it->second.second, p.gap)};
    }
    const double total = static_cast<double>(placed.size());
    // Must come before the lookups below: operator[] of a map adds a missing kind with count 0 and
    // would change the size.
    EXPECT_EQ(count.size(), 3u) << "kinds without weight never come";
    EXPECT_NEAR(count[TileType::NormalGreen] / total, 0.25, 0.03);
    EXPECT_NEAR(count[TileType::OncejumpYellow] / total, 0.5, 0.03);
    EXPECT_NEAR(count[TileType::VerticalmoveBlue] / total, 0.25, 0.03);
    for (const auto& [kind, span] : gapSpan) {
        const Gap range = kGaps[static_cast<std::size_t>(kind)];
        EXPECT_GE(span.first, range.min - kEps) << KindName(kind);
        EXPECT_LE(span.second, range.max + kEps) << KindName(kind);
        // The lowest and highest gap must lie more than nine tenths of the range apart, so a gap
        // that stays at one value or in one half of its range fails even though it is inside the
        // limits.
        EXPECT_GT(span.second - span.first, 0.9f * (range.max - range.min)) << KindName(kind);
    }
}

// BrokenBrown outweighs the rest by so much that other kinds come, in practice, only from the
// redraw at the end of a row. Among them NormalGreen has weight 1 and OncejumpYellow 3, so the
// first must take 1 / (1 + 3) = 0.25.
TEST_F(WorldTest, TheRedrawnKindFollowsTheOtherKindsWeights) {
    const std::vector<TileGrid*> column = Lay(Table({1, 1e6f, 3, 0, 0, 0}));
    // Laying the column has already logged redraws that the loop below doesn't count, so they are
    // dropped before the comparison.
    log.clear();
    std::map<TileType, int> redrawn;
    for (int i = 0; i < 4000; ++i) {
        const Placement p = Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
        if (p.kind != TileType::BrokenBrown) ++redrawn[p.kind];
    }
    const int redraws = redrawn[TileType::NormalGreen] + redrawn[TileType::OncejumpYellow];
    EXPECT_EQ(redraws, LinesStartingWith(kRedrawLine));
    // The row pattern has a period of 4, so 4000 placements hold 1000 row ends wherever in the
    // pattern they start. The slack of 5 is for the rare draw of another kind, which shifts the
    // pattern.
    EXPECT_NEAR(redraws, 1000, 5) << "one BrokenBrown in four is the end of a row";
    EXPECT_NEAR(redrawn[TileType::NormalGreen] / static_cast<double>(redraws), 0.25, 0.05);
}

TEST_F(WorldTest, PlatformsLieInsideTheEdgesAtTheGeneratorsDepthUnderTheGenerator) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    float minX = kHalfWidth, maxX = -kHalfWidth;
    for (TileGrid* tile : column) {
        const engine::Vec3 p = tile->transform().Position();
        // Platforms keep 1.5 away from both edges, which leaves centres from -5.25 to 5.25.
        ASSERT_GE(p.x, -kHalfWidth + 1.5f - kEps);
        ASSERT_LE(p.x, kHalfWidth - 1.5f + kEps);
        ASSERT_FLOAT_EQ(p.z, kGeneratorZ);
        ASSERT_EQ(tile->gameObject().Parent(), generator);
        ASSERT_TRUE(tile->gameObject().CompareTag("Tile"));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    // The allowed span is 10.5 wide, and 60 draws spread over it must cover more than 8.
    EXPECT_GT(maxX - minX, 8) << "spread between the edges";
    EXPECT_FALSE(tileTemplate->ActiveSelf()) << "the template stays hidden";
}

// ---- What comes with a new platform ---------------------------------------------------------------------

struct ItemCase {
    const char* name;
    // Chances in percent: 0 never gives the object and 100 gives it each time, so the expected
    // counts below are exact in spite of the random draws.
    float coin;
    float hat;
    float rocket;
    int coins;
    int hats;
    int rockets;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldItemTest : public WorldTest, public ::testing::WithParamInterface<ItemCase> {};

// Coins are tried apart from the other two, so a coin can come with a hat. Hat and rocket share
// the one place on the platform: with both at 100 the 20 platforms carry 20 hats and no rocket.
TEST_P(WorldItemTest, TheInitialColumnIsBareAndEachNewPlatformTriesCoinThenHatThenRocket) {
    constexpr int kRecycles = 20;
    const ItemCase& c = GetParam();
    // Set before Lay, because ObjectManager takes over the hero's coin chance while it sets up the
    // run.
    data->playerCoinProbability = c.coin;
    items->hatSpawnProbability = c.hat;
    items->rocketSpawnProbability = c.rocket;
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    EXPECT_EQ(objects->coinProbability, c.coin) << "the hero's coin chance";
    EXPECT_EQ(ActiveChildrenTagged(*generator, "Coin"), 0);
    EXPECT_EQ(enemyParent->ChildCount(), 0);
    for (TileGrid* tile : column) {
        ASSERT_FALSE(tile->isHaveItem);
        // The one child is the effect from the template, so the platforms laid at the start carry
        // no item.
        ASSERT_EQ(tile->gameObject().ChildCount(), 1);
    }

    // With 20 recycles on a column of 60 no platform is used twice, so each hat or rocket seen
    // belongs to exactly one placement.
    int hats = 0, rockets = 0;
    for (int i = 0; i < kRecycles; ++i) {
        TileGrid& tile = *column[static_cast<std::size_t>(i)];
        Recycle(tile);
        ASSERT_LE(tile.gameObject().ChildCount(), 2) << "at most one item";
        ASSERT_EQ(tile.isHaveItem, tile.gameObject().ChildCount() == 2);
        if (tile.isHaveItem) {
            const std::string& item = tile.gameObject().Child(1)->Name();
            hats += item == "Hat";
            rockets += item == "Rocket";
        }
    }
    EXPECT_EQ(ActiveChildrenTagged(*generator, "Coin"), c.coins);
    EXPECT_EQ(hats, c.hats);
    EXPECT_EQ(rockets, c.rockets);
}

INSTANTIATE_TEST_SUITE_P(Chances, WorldItemTest,
                         ::testing::Values(ItemCase{"Nothing", 0, 0, 0, 0, 0, 0},
                                           ItemCase{"CoinEveryTime", 100, 0, 0, 20, 0, 0},
                                           ItemCase{"HatBeforeRocket", 0, 100, 100, 0, 20, 0},
                                           ItemCase{"RocketWithoutHat", 0, 0, 100, 0, 0, 20},
                                           ItemCase{"CoinBesideTheHat", 100, 100, 0, 20, 20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stays at score 0, where the chance doesn't rise. Nothing collects enemies here, so the child
// count of the enemy parent goes up by one with each new enemy and never falls.
TEST_F(WorldTest, ChanceThreeGivesAnEnemyFourTimesInAHundredAboveTheNextPlatform) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    constexpr int kRecycles = 5000;
    int enemies = 0;
    for (int i = 0; i < kRecycles; ++i) {
        Recycle(*column[static_cast<std::size_t>(i % kColumn)]);
        if (enemyParent->ChildCount() == enemies) continue;
        ++enemies;
        ASSERT_EQ(enemyParent->ChildCount(), enemies) << "one enemy at most per platform";
        const engine::GameObject& enemy = *enemyParent->Children().back();
        const engine::Vec3 p = enemy.transform().Position();
        ASSERT_TRUE(enemy.ActiveSelf());
        // RecycleTile has already moved currentBornItemHeight up to the next platform's place, so
        // the enemy floats 1 above that one and not above the platform just placed.
        ASSERT_NEAR(p.y, objects->currentBornItemHeight + 1, kEps);
        ASSERT_EQ(p.z, 0);
        ASSERT_GE(p.x, -kHalfWidth + 1.5f - kEps);
        ASSERT_LE(p.x, kHalfWidth - 1.5f + kEps);
    }
    // Expects 200 enemies and allows 170 to 230. An exact 3 in 100 would give about 150, outside
    // that band.
    EXPECT_NEAR(enemies, kRecycles * 0.04, 30) << "4 in 100, not 3";
}

struct ChanceStep {
    // Written into the interface before the placement, so a step can jump over many hundreds at
    // once.
    int score;
    // The score divided by 100 as the log reports it; 200 gives 2 and 1100 gives 11.
    int hundreds; // 0: the chance stays
    int chance;
};

// The chance starts at 3 and goes up by 1 when a placement sees a new number of full hundreds,
// from 2 on. The size of the jump doesn't matter: from 300 to 1000 it goes from 5 to 6. A second
// placement at 1000, or one at 1099, changes nothing and logs nothing.
TEST_F(WorldTest, EnemyChanceRisesOneStepPerPlacementFromTwoHundred) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    const std::vector<ChanceStep> steps{{0, 0, 0},     {199, 0, 0},   {200, 2, 4},  {299, 0, 0},
                                        {300, 3, 5},   {1000, 10, 6}, {1000, 0, 0}, {1099, 0, 0},
                                        {1100, 11, 7}, {5000, 50, 8}, {5000, 0, 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ChanceStep& step = steps[i];
        log.clear();
        ui->thisScore = step.score;
        Recycle(*column[i]);
        std::vector<std::string> lines;
        std::copy_if(log.begin(), log.end(), std::back_inserter(lines), [](const std::string& line) {
            // The two prefixes say "the current score ratio is" and "the current enemy chance is".
            // Other lines of a placement are left out, so a kind or item that logs something
            // doesn't disturb the comparison.
            return line.starts_with("当前的分数比例为 ") || line.starts_with("当前敌人概率为 ");
        });
        std::vector<std::string> expected;
        if (step.hundreds != 0)
            expected = {"当前的分数比例为 " + std::to_string(step.hundreds),
                        "当前敌人概率为 " + std::to_string(step.chance)};
        EXPECT_EQ(lines, expected) << "score " << step.score;
    }
}

// Each of the 78 placements sees a new hundred, but only those that raise the chance log it: from
// 4 up to 50 makes 47 lines, and after that the log stays silent.
TEST_F(WorldTest, EnemyChanceStopsAtFifty) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    std::vector<std::string> chances;
    for (int hundreds = 2; hundreds < 80; ++hundreds) {
        log.clear();
        ui->thisScore = hundreds * 100;
        Recycle(*column[static_cast<std::size_t>(hundreds % kColumn)]);
        for (const std::string& line : log)
            if (line.starts_with("当前敌人概率为 ")) chances.push_back(line);
    }
    ASSERT_EQ(chances.size(), 47u);
    EXPECT_EQ(chances.front(), "当前敌人概率为 4");
    EXPECT_EQ(chances.back(), "当前敌人概率为 50");
}

// Sets up both fates for coins and enemies: some are in play when ClearObj runs and one of each
// waits hidden in the pool. The waiting ones must survive since the pool still refers to them.
TEST_F(WorldTest, ClearingDestroysWhatIsPlacedAndKeepsWhatWaitsInThePool) {
    data->playerCoinProbability = 100;
    items->hatSpawnProbability = 100;
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    for (int i = 0; i < 5; ++i)
        Recycle(*column[static_cast<std::size_t>(i)]);
    // Fetched while no enemy waits in the pool. Had the other one been recycled first, GetObj
    // would have handed out that same object again.
    Enemy& placed = *pool->GetObj("Enemy", *enemyTemplate).GetComponent<Enemy>();
    placed.gameObject().SetParent(enemyParent);
    placed.Init(static_cast<int>(EnemyType::PurpleSpider), {0, 20, 0}); // spins a web under the generator
    Enemy& waitingEnemy = *pool->GetObj("Enemy", *enemyTemplate).GetComponent<Enemy>();
    waitingEnemy.gameObject().SetParent(enemyParent);
    waitingEnemy.EnemyRecycle();
    engine::GameObject* coin = nullptr;
    for (engine::GameObject* child : generator->Children())
        if (child->CompareTag("Coin")) coin = child;
    ASSERT_NE(coin, nullptr);
    coin->GetComponent<Coin>()->CoinRecycle();
    // Handles are taken before clearing. If one of the objects were destroyed, its handle would
    // turn empty and the comparison would fail without touching a dead object.
    const engine::ObjectHandle waitingCoin = coin->Handle();
    const engine::ObjectHandle waitingEnemyHandle = waitingEnemy.gameObject().Handle();

    objects->ClearObj();
    // Destroyed objects leave the scene with the next step, so the child counts are right only
    // after a frame.
    Frames(1);
    ASSERT_FALSE(generator->IsDestroyed());
    EXPECT_EQ(generator->ChildCount(), 1) << "only the waiting coin is left";
    EXPECT_EQ(generator->Child(0), waitingCoin.Get());
    EXPECT_EQ(enemyParent->ChildCount(), 1);
    EXPECT_EQ(enemyParent->Child(0), waitingEnemyHandle.Get());
}

// ---- Platforms ------------------------------------------------------------------------------------------

struct ReactionCase {
    // The platform kind touched; the other fields say what the contact must leave behind.
    TileType kind;
    float vy;
    const char* clip; // empty: no sound
    float bounce;     // the jump factor; 0: no jump
    float gravity;    // the platform's gravity scale afterwards
    bool effect;
};

void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << KindName(c.kind) << " at vy " << c.vy;
}

// Test names may hold only letters, digits and underscores, so the sign of the speed is put into
// words. Kind and direction together keep the 18 names apart.
std::string ReactionName(const ::testing::TestParamInfo<ReactionCase>& info) {
    const float vy = info.param.vy;
    return KindName(info.param.kind) + (vy < 0 ? "Falling" : vy > 0 ? "Rising" : "Still");
}

// Six falling cases, one for each kind, and twelve that must do nothing: each kind once with the
// hero at rest and once with it rising at 5.
std::vector<ReactionCase> ReactionCases() {
    std::vector<ReactionCase> cases{
        {TileType::NormalGreen, -5, "game0", 1, 0, false},
        {TileType::BrokenBrown, -5, "game2", 0, 3, false},
        {TileType::OncejumpYellow, -5, "game3", 1, 1.5f, false},
        {TileType::SuperjumpRed, -5, "game1", 1.25f, 0, true},
        {TileType::HorizontalmoveBlue, -5, "game0", 1, 0, false},
        {TileType::VerticalmoveBlue, -5, "game0", 1, 0, false},
    };
    // A rising or momentarily still hero passes through every kind.
    for (int kind = 0; kind < kTileTypeCount; ++kind) {
        for (float vy : {0.0f, 5.0f})
            cases.push_back({static_cast<TileType>(kind), vy, "", 0, 0, false});
    }
    return cases;
}

class WorldReactionTest : public WorldTest, public ::testing::WithParamInterface<ReactionCase> {};

// Holds the landing rule for all kinds: only a downward speed counts. SuperjumpRed throws the hero
// up at 10 * 1.25 = 12.5, BrokenBrown gives no jump and falls itself with gravity scale 3, and
// OncejumpYellow gives a normal jump and then drops with 1.5.
TEST_P(WorldReactionTest, OnlyAFallingHeroLandsAndEachKindAnswersInItsWay) {
    const ReactionCase& c = GetParam();
    objects->tileData = Table(kOnlyNormal); // the movers stand still
    const engine::Vec3 at{0, 5, kGeneratorZ};
    TileGrid& tile = NewTile(c.kind, at);
    ReadyHero(at + engine::Vec3{0, 0.5f, 0}, c.vy);
    Frames(3);

    EXPECT_EQ(LastClip(), c.clip);
    // A factor of 0 stands for no jump; then the hero must keep exactly the speed it came with.
    EXPECT_FLOAT_EQ(hero->Body().Velocity().y, c.bounce > 0 ? kJumpForce * c.bounce : c.vy);
    EXPECT_EQ(tile.Body().GravityScale(), c.gravity);
    EXPECT_EQ(tile.gameObject().Child(0)->ActiveSelf(), c.effect);
}

INSTANTIATE_TEST_SUITE_P(Contacts, WorldReactionTest, ::testing::ValuesIn(ReactionCases()), ReactionName);

// One platform passes through all kinds in turn, so each Init meets what the kind before it left,
// plus the leftovers written below. This is how a platform lives in play, where it is reused and
// not made anew.
TEST_F(WorldTest, PlacingAnewResetsKindLookMovementEffectAndItem) {
    objects->tileData = Table(kOnlyNormal);
    TileGrid& tile = NewTile(TileType::SuperjumpRed, {0, 5, 0});
    engine::SpriteRenderer& picture = *tile.gameObject().GetComponent<engine::SpriteRenderer>();
    const ObjMove& mover = *tile.gameObject().GetComponent<ObjMove>();
    for (int kind = 0; kind < kTileTypeCount; ++kind) {
        const TileType type = static_cast<TileType>(kind);
        // Gravity, effect and item flag are spoiled before each Init; otherwise the checks below
        // would pass on values that nothing had reset.
        tile.Body().SetGravityScale(3);
        tile.gameObject().Child(0)->SetActive(true);
        tile.isHaveItem = true;
        tile.Init(type, {1, 2, 3});

        SCOPED_TRACE(KindName(type));
        EXPECT_EQ(tile.currentTileType, type);
        EXPECT_EQ(picture.sprite, kTileSprites[static_cast<std::size_t>(kind)]);
        EXPECT_FLOAT_EQ(picture.size.x, kTileSize.x);
        EXPECT_FLOAT_EQ(picture.size.y, type == TileType::SuperjumpRed ? kSpringPictureHeight : kTileSize.y);
        EXPECT_EQ(tile.transform().Position(), (engine::Vec3{1, 2, 3}));
        EXPECT_EQ(tile.Body().GravityScale(), 0);
        EXPECT_FALSE(tile.gameObject().Child(0)->ActiveSelf());
        EXPECT_FALSE(tile.isHaveItem);
        const bool moves = type == TileType::HorizontalmoveBlue || type == TileType::VerticalmoveBlue;
        EXPECT_EQ(mover.Enabled(), moves);
        if (moves) {
            EXPECT_EQ(mover.isHorizontal, type == TileType::HorizontalmoveBlue);
        }
    }
    // Only the picture changes height, so the landing surface has the same size for each kind.
    EXPECT_EQ(tile.gameObject().GetComponent<engine::BoxCollider2D>()->Size(), kTileSize) << "the box stays";
}

// Unlike the platforms of the column, a Platform surface doesn't ask for the direction: a resting
// or rising hero is thrown up with the jump force as well.
TEST_F(WorldTest, ASceneSurfaceBouncesTheHeroWhicheverWayItMoves) {
    engine::GameObject& surface = scene.CreateObject("Surface");
    surface.transform().SetPosition({0, 5, 0});
    surface.AddComponent<engine::BoxCollider2D>().SetSize(kTileSize);
    surface.AddComponent<Platform>();
    for (float vy : {-5.0f, 0.0f, 5.0f}) {
        SCOPED_TRACE(vy);
        hero->gameObject().SetActive(false);
        // Cleared for each pass, so the clip found afterwards can't be one left by the pass
        // before.
        AudioManager::Instance()->clickAudio->clip = {};
        ReadyHero({0, 5.5f, 0}, vy);
        Frames(2);
        EXPECT_EQ(LastClip(), "game0");
        EXPECT_FLOAT_EQ(hero->Body().Velocity().y, kJumpForce);
    }
}

// ---- Movers ---------------------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    // MoveHorizontal and MoveVertical each have a form without arguments too. The type of this
    // pointer picks the one with travel and top speed.
    void (ObjMove::*setUp)(float, float); // the enemies' form; null for the platforms' form
    bool horizontal;
    float lo;
    float hi;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldSpeedTest : public WorldTest, public ::testing::WithParamInterface<SpeedCase> {};

// Top speed 4 everywhere: enemies move at 2 to 4, platforms at 0.4 to 4.
TEST_P(WorldSpeedTest, SpeedsAreDrawnOverTheFormsRange) {
    constexpr float kTopSpeed = 4;
    constexpr float kTravel = 3;
    const SpeedCase& c = GetParam();
    // The platforms' form takes no arguments and reads speed and travel from the generator's
    // table, so the same numbers have to be written there.
    objects->tileData.Homove_Speed = objects->tileData.Vemove_Speed = kTopSpeed;
    objects->tileData.Homove_MoveDistance = objects->tileData.Vemove_MoveDistance = kTravel;
    // Far right of every sideways turning point, so the first frames always move.
    const engine::Vec3 start = c.horizontal ? engine::Vec3{20, 0, 0} : engine::Vec3{0, 0, 0};
    // Both starts have depth 0. A mover forces its depth to 0, and from another depth that jump
    // would be measured as speed.
    ObjMove& mover = Mover(start);
    // Starts above and below any speed that can be drawn, so the first measurement replaces both.
    float slowest = kTopSpeed * 2, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        mover.transform().SetPosition(start);
        if (c.setUp != nullptr) {
            (mover.*c.setUp)(kTravel, kTopSpeed);
        } else if (c.horizontal) {
            mover.MoveHorizontal();
        } else {
            mover.MoveVertical();
        }
        float speed = 0;
        for (int frame = 0; frame < 3; ++frame) {
            const engine::Vec3 before = mover.transform().Position();
            scene.Step(kFrame);
            // The highest of three frames counts, so a frame in which the mover stands or stops
            // short at a target doesn't lower the result.
            speed = std::max(speed, (mover.transform().Position() - before).Length() / scene.time.deltaTime);
        }
        ASSERT_GE(speed, c.lo - 0.01f);
        ASSERT_LE(speed, c.hi + 0.01f);
        slowest = std::min(slowest, speed), fastest = std::max(fastest, speed);
    }
    // The 200 draws must reach the lowest and the highest fifth of the range. For enemies that
    // means one below 2.4 and one above 3.6, for platforms one below 1.12 and one above 3.28.
    EXPECT_LT(slowest, c.lo + 0.2f * (c.hi - c.lo));
    EXPECT_GT(fastest, c.hi - 0.2f * (c.hi - c.lo));
}

INSTANTIATE_TEST_SUITE_P(Forms, WorldSpeedTest,
                         ::testing::Values(SpeedCase{"EnemySideways", &ObjMove::MoveHorizontal, true, 2, 4},
                                           SpeedCase{"EnemyUpAndDown", &ObjMove::MoveVertical, false, 2, 4},
                                           SpeedCase{"PlatformSideways", nullptr, true, 0.4f, 4},
                                           SpeedCase{"PlatformUpAndDown", nullptr, false, 0.4f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnCase {
    const char* name;
    float startX;
    int firstTurn; // -1 at the left turning point, +1 at the right one, 0 either (a random first target)
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldTurnTest : public WorldTest, public ::testing::WithParamInterface<TurnCase> {};

// Travel 2: the left turning point lies in [-rightEdge, 0], the right one in [1, 2], wherever it starts.
TEST_P(WorldTurnTest, ASidewaysMoverComesInFromOutsideAndShuttlesBetweenItsTurningPoints) {
    const TurnCase& c = GetParam();
    ObjMove& mover = Mover({c.startX, 4, 3});
    // Travel 2 and top speed 6. The turning points are drawn here, so they are not known to the
    // test and are worked out below from the recorded path.
    mover.MoveHorizontal(2, 6);
    // Holds the start as entry 0, so entry n is the position after n frames.
    std::vector<float> xs{c.startX};
    for (int frame = 0; frame < 1200; ++frame) {
        scene.Step(kFrame);
        const engine::Vec3 p = mover.transform().Position();
        ASSERT_EQ(p.y, 4) << "it keeps its height";
        ASSERT_EQ(p.z, 0) << "its depth is forced to 0";
        xs.push_back(p.x);
    }
    std::vector<std::size_t> turns; // frames where the direction changes
    int direction = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const float step = xs[i] - xs[i - 1];
        // The mover must never rest, not even for one frame at a turning point; the direction
        // below also relies on a step that isn't zero.
        ASSERT_NE(step, 0) << "frame " << i;
        const int now = step > 0 ? 1 : -1;
        // Stores the entry before the reversed step, which is the outermost position and so the
        // turning point itself. For positions 3, 2, 3 the change is seen at the third entry and
        // the second is stored.
        if (direction != 0 && now != direction) turns.push_back(i - 1);
        direction = now;
    }
    ASSERT_GE(turns.size(), 3u);
    // Two turns in a row lie at opposite ends, so the first two give both points. The third,
    // required above, leaves at least one repeat to compare.
    const float left = std::min(xs[turns[0]], xs[turns[1]]);
    const float right = std::max(xs[turns[0]], xs[turns[1]]);
    if (c.firstTurn != 0) {
        // A mover that starts at 10 passes the right point without turning and turns first at the
        // left one; from -10 it is the other way round.
        EXPECT_EQ(xs[turns[0]], c.firstTurn < 0 ? left : right);
    }
    EXPECT_GE(left, -kHalfWidth - kEps);
    EXPECT_LE(left, 0);
    EXPECT_GE(right, 1 - kEps);
    EXPECT_LE(right, 2 + kEps);
    // Compared without slack: the mover has to land exactly on its target each time, or small
    // errors would add up and the path would drift.
    for (std::size_t i = 2; i < turns.size(); ++i)
        EXPECT_EQ(xs[turns[i]], xs[turns[i - 2]]) << "turn " << i << " at the same point";
    // Only from the first turn on, since the way in from outside lies beyond the two points.
    for (std::size_t i = turns[0]; i < xs.size(); ++i) {
        ASSERT_GE(xs[i], left);
        ASSERT_LE(xs[i], right);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, WorldTurnTest,
                         ::testing::Values(TurnCase{"RightOfBoth", 10, -1}, TurnCase{"LeftOfBoth", -10, 1},
                                           TurnCase{"Between", 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, AnUpAndDownMoverRisesFromItsStartAndComesBack) {
    ObjMove& mover = Mover({2, 4, 3});
    mover.MoveVertical(2, 6);
    // The bottom starts at the highest allowed value and is taken only after frame 300. So the 4
    // it must reach comes from a later return and not from the start.
    float top = 4, bottom = 6;
    for (int frame = 0; frame < 600; ++frame) {
        scene.Step(kFrame);
        const engine::Vec3 p = mover.transform().Position();
        ASSERT_EQ(p.x, 2);
        ASSERT_EQ(p.z, 0);
        ASSERT_GE(p.y, 4);
        ASSERT_LE(p.y, 6 + kEps);
        top = std::max(top, p.y);
        if (frame > 300) bottom = std::min(bottom, p.y); // after several trips
    }
    // The top is drawn between half the travel and the full travel above the start: from 4 with
    // travel 2, that is 5 to 6.
    EXPECT_GE(top, 5 - kEps);
    EXPECT_EQ(bottom, 4) << "back exactly at the start";
}

struct StillCase {
    const char* name;
    float travel; // < 0: never set up
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldStillTest : public WorldTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(WorldStillTest, StaysAtItsStartWithItsDepthForcedToZero) {
    ObjMove& mover = Mover({2, 4, 3});
    // A negative travel leaves the mover without any setup. With travel 0 it is set up, but its
    // target is its own start.
    if (GetParam().travel >= 0) mover.MoveVertical(GetParam().travel, 6);
    Frames(30);
    EXPECT_EQ(mover.transform().Position(), (engine::Vec3{2, 4, 0}));
}

INSTANTIATE_TEST_SUITE_P(Movers, WorldStillTest,
                         ::testing::Values(StillCase{"NoTravel", 0}, StillCase{"NeverSetUp", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    const char* name;
    GameState state;
    bool moves;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldPauseTest : public WorldTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(WorldPauseTest, PauseFreezesMoversAndGameOverDoesNot) {
    const engine::Vec3 start{20, 4, 3};
    ObjMove& mover = Mover(start);
    mover.MoveHorizontal(2, 6);
    GameManager::Instance()->GameState = GetParam().state;
    Frames(30);
    // Compares the whole position. In a pause even the depth must stay at 3, so the mover's update
    // is skipped entirely and not just its sideways motion.
    EXPECT_EQ(mover.transform().Position() != start, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(States, WorldPauseTest,
                         ::testing::Values(StateCase{"Game", GameState::Game, true},
                                           StateCase{"Pause", GameState::Pause, false},
                                           StateCase{"Over", GameState::Over, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The pool -------------------------------------------------------------------------------------------

class WorldPoolTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        box = &scene.CreateObject("Box");
        // Hidden like the real templates, so the tests can tell whether GetObj activates the copy
        // and leaves the template alone.
        box->SetActive(false);
    }
    engine::GameObject& Get(const std::string& key) { return pool->GetObj(key, *box); }

    engine::GameObject* box = nullptr;
};

TEST_F(WorldPoolTest, ANewKeyMakesAnActiveCopyOfTheTemplate) {
    engine::GameObject& made = Get("Box");
    EXPECT_NE(&made, box);
    EXPECT_TRUE(made.ActiveSelf());
    EXPECT_EQ(made.Parent(), nullptr);
    EXPECT_FALSE(box->ActiveSelf());
}

// Follows the queue: after both are put in, it holds first, second. Taking first and putting it
// back gives second, first, which is the order of the next two calls. The queue is then empty and
// the last call has to make a new object.
TEST_F(WorldPoolTest, WaitingObjectsComeBackFirstInFirstOutAndActive) {
    engine::GameObject& first = Get("Box");
    engine::GameObject& second = Get("Box");
    pool->ObjEnqueue("Box", first);
    pool->ObjEnqueue("Box", second);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_NE(&Get("Other"), &first) << "keys are separate";

    EXPECT_EQ(&Get("Box"), &first);
    EXPECT_TRUE(first.ActiveSelf());
    pool->ObjEnqueue("Box", first);
    EXPECT_EQ(&Get("Box"), &second);
    EXPECT_EQ(&Get("Box"), &first);
    engine::GameObject& fresh = Get("Box");
    EXPECT_NE(&fresh, &first);
    EXPECT_NE(&fresh, &second);
}

TEST_F(WorldPoolTest, InitForgetsTheWaitingObjects) {
    engine::GameObject& waiting = Get("Box");
    pool->ObjEnqueue("Box", waiting);
    const engine::ObjectHandle handle = waiting.Handle();
    pool->Init();
    // The key starts afresh after Init, so the next request must not return the hidden object of
    // the run before.
    EXPECT_NE(&Get("Box"), &waiting);
    Frames(1);
    EXPECT_FALSE(handle) << "the hidden leftovers of the last run are removed";
}

TEST_F(WorldPoolTest, AnUnknownKeyIsReportedAndTheObjectStaysHidden) {
    engine::GameObject& made = Get("Box");
    // No object was ever requested under this key, so there is no queue for it. The object is
    // hidden and the key reported, but it isn't kept: the next request for the key makes another
    // one.
    pool->ObjEnqueue("Nowhere", made);
    EXPECT_FALSE(made.ActiveSelf());
    EXPECT_EQ(LinesStartingWith("No pool for the key Nowhere"), 1);
    EXPECT_NE(&Get("Nowhere"), &made);
    EXPECT_FALSE(made.ActiveSelf());
}

TEST_F(WorldPoolTest, DestroyedWaitingObjectsAreSkipped) {
    engine::GameObject& gone = Get("Box");
    engine::GameObject& kept = Get("Box");
    pool->ObjEnqueue("Box", gone);
    pool->ObjEnqueue("Box", kept);
    scene.Destroy(gone);
    // No frame passes between Destroy and this call, so the object is only marked and still sits
    // at the front of the queue. GetObj has to look at the mark and go on to the next one.
    EXPECT_EQ(&Get("Box"), &kept) << "marked for destruction counts as gone";
}

// ---- The recycler ---------------------------------------------------------------------------------------

enum class Fate { Untouched, Pooled, Destroyed, Recycled, Dead };

struct RecycleCase {
    const char* tag;
    // What the recycler does with an object of this tag; it selects the checks at the end of the
    // test.
    Fate fate;
    bool itemLine;
};

void PrintTo(const RecycleCase& c, std::ostream* os) {
    *os << c.tag;
}

class WorldRecycleTest : public WorldTest, public ::testing::WithParamInterface<RecycleCase> {};

// Puts one object of each tag straight into the recycler's box and lets the contact run for a few
// frames. The tag alone decides, and a tag it doesn't know leaves the object as it was.
TEST_P(WorldRecycleTest, WhatDropsBelowTheViewMeetsItsEndByTag) {
    const RecycleCase& c = GetParam();
    const std::string tag = c.tag;
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    // The controller hid the recycler when the scene started, so tests that need contacts with it
    // switch it on themselves.
    recycler->SetActive(true);
    const engine::Vec3 below{1, kRecyclerY, 0};
    // Taken before the contact, since recycling the platform moves currentBornItemHeight on to the
    // next place.
    const float top = objects->currentBornItemHeight;
    engine::GameObject* object = nullptr;
    engine::ObjectHandle item;
    if (tag == "Player") {
        ReadyHero(below, 0);
        object = &hero->gameObject();
    } else if (tag == "Tile") {
        TileGrid& tile = *column.front();
        items->CreateHat(tile);
        // CreateHat is called directly here, so the flag that goes with an item is set by the
        // test.
        tile.isHaveItem = true;
        engine::GameObject& hat = *tile.gameObject().Child(1);
        // Out of the recycler's reach, so only the platform's own row can remove it.
        hat.transform().SetLocalPosition({0, 4, 0});
        item = hat.Handle();
        tile.transform().SetPosition(below);
        object = &tile.gameObject();
    } else if (tag == "Coin" || tag == "Enemy") {
        object = &pool->GetObj(tag, tag == "Coin" ? *coinTemplate : *enemyTemplate);
        object->transform().SetPosition(below);
    } else if (tag == "Item" || tag == "ObjectDelete") {
        object = &scene.Instantiate(tag == "Item" ? *hatTemplate : *webTemplate, below);
        // A copy made straight from a hidden template needs activating by hand; the objects from
        // the pool above come back active.
        object->SetActive(true);
    } else {
        object = &scene.CreateObject("Cloud");
        object->SetTag(tag);
        object->transform().SetPosition(below);
        object->AddComponent<engine::BoxCollider2D>();
    }
    const engine::ObjectHandle handle = object->Handle();
    Frames(3);

    EXPECT_EQ(Logged(kItemDeletedLine), c.itemLine);
    // Only a platform scores. Coins, items, enemies and a dying hero leave the score at 0.
    EXPECT_EQ(ui->thisScore, c.fate == Fate::Recycled ? 1 : 0);
    switch (c.fate) {
    case Fate::Untouched:
        // Checked first because the lines after it use the plain pointer, which is valid only
        // while the handle still finds the object.
        ASSERT_TRUE(handle);
        EXPECT_TRUE(object->ActiveSelf());
        break;
    case Fate::Pooled:
        ASSERT_TRUE(handle);
        EXPECT_FALSE(object->ActiveSelf());
        // Asking the pool for the same key must give back this very object, which proves that it
        // was queued and not merely hidden.
        EXPECT_EQ(&pool->GetObj(tag, tag == "Coin" ? *coinTemplate : *enemyTemplate), object)
            << "waiting in the pool";
        break;
    case Fate::Destroyed:
        EXPECT_FALSE(handle);
        break;
    case Fate::Recycled:
        ASSERT_TRUE(handle);
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_NEAR(object->transform().Position().y, top, kEps) << "placed on top of the column";
        EXPECT_EQ(hudWindow->scoreTxt->text, "1");
        EXPECT_FALSE(item) << "the hat on it is deleted";
        EXPECT_EQ(object->ChildCount(), 1);
        break;
    case Fate::Dead:
        EXPECT_TRUE(hero->playerIsDead);
        EXPECT_EQ(GameManager::Instance()->GameState, GameState::Over);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, WorldRecycleTest,
                         ::testing::Values(RecycleCase{"Player", Fate::Dead, false},
                                           RecycleCase{"Tile", Fate::Recycled, true},
                                           RecycleCase{"Coin", Fate::Pooled, false},
                                           RecycleCase{"Item", Fate::Destroyed, true},
                                           RecycleCase{"Enemy", Fate::Pooled, false},
                                           RecycleCase{"ObjectDelete", Fate::Destroyed, false},
                                           RecycleCase{"Cloud", Fate::Untouched, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(WorldTest, APlatformWhoseItemIsAlreadyGoneIsStillRecycled) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    recycler->SetActive(true);
    TileGrid& tile = *column.front();
    // The flag is set but there is no second child, so the recycler must not rely on the flag
    // alone when it looks for the item to delete.
    tile.isHaveItem = true; // its item met the recycler first and was deleted
    tile.transform().SetPosition({0, kRecyclerY, 0});
    Frames(3);
    EXPECT_EQ(ui->thisScore, 1);
    EXPECT_FALSE(Logged(kItemDeletedLine));
    EXPECT_EQ(tile.gameObject().ChildCount(), 1);
}

TEST_F(WorldTest, EachPlatformLeftBelowScoresOneAndReturnsOnTopWithoutNewPlatforms) {
    const std::vector<TileGrid*> column = Lay(Table(kOnlyNormal));
    std::vector<float> heights;
    for (const TileGrid* tile : column)
        heights.push_back(tile->transform().Position().y);
    // The count includes hidden objects and serves to show that the climb reuses platforms instead
    // of making them.
    const int objectsBefore = scene.ObjectCount();
    recycler->SetActive(true);

    // The camera climbs a quarter unit per frame, as a hero would drive it; the recycler trails it.
    engine::Transform& camera = GameManager::Instance()->_camera->transform();
    int recycled = 0;
    for (int frame = 0; frame < 200; ++frame) {
        camera.SetPosition(camera.Position() + engine::Vec3{0, 0.25f, 0});
        scene.Step(kFrame);
        for (std::size_t i = 0; i < column.size(); ++i) {
            const float y = column[i]->transform().Position().y;
            // Normal platforms stand still, so a rise of more than 1 can only be a recycling: it
            // lifts a platform over the whole column, at least 60 gaps of 1 or more.
            if (y > heights[i] + 1) ++recycled;
            heights[i] = y;
        }
        // Checked in each frame, so the point must come in the same step in which the platform
        // moves up.
        ASSERT_EQ(ui->thisScore, recycled) << "frame " << frame;
    }
    // The camera climbs 200 * 0.25 = 50, which takes the recycler's top edge from -17 to about 33.
    // From -9.1 on with gaps of at most 1.2 that passes about 35 platforms or more.
    EXPECT_GT(recycled, 30);
    EXPECT_EQ(hudWindow->scoreTxt->text, std::to_string(recycled));
    Frames(2); // the camera rests: the recycler catches up within a physics step
    EXPECT_EQ(recycler->transform().Position().y, camera.Position().y + kRecyclerY);

    std::vector<TileGrid*> live;
    for (engine::GameObject* child : generator->Children())
        if (child->ActiveInHierarchy() && child->GetComponent<TileGrid>() != nullptr)
            live.push_back(child->GetComponent<TileGrid>());
    // Equal vectors mean the same platforms in the same child order, so recycling doesn't move
    // them within the generator's list.
    EXPECT_EQ(live, column) << "the same 60 platforms, none made or lost";
    const auto& placed = generator->Children();
    const auto webs = std::count_if(placed.begin(), placed.end(),
                                    [](engine::GameObject* o) { return o->CompareTag("ObjectDelete"); });
    // Enemies stay under their parent while they wait in the pool, so its child count covers all
    // that were made, in play or not.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore + enemyParent->ChildCount() + static_cast<int>(webs))
        << "nothing is made but enemies and their webs";
}

// ---- The background -------------------------------------------------------------------------------------

TEST_F(WorldTest, OneRunInTenShowsASpecialBackground) {
    constexpr int kRuns = 2000;
    std::map<std::string, int> shown;
    for (int run = 0; run < kRuns; ++run) {
        log.clear();
        picker->Init();
        ++shown[background->sprite];
        // The first line says "there are 5 child objects in all", the number of both sprite lists
        // together, and the second names the chosen background. Nothing else may be logged, which
        // is why the log is cleared before each run.
        ASSERT_EQ(log, (std::vector<std::string>{"一共有 5 子物体", "生成的 BG编号 " + background->sprite}));
    }
    int special = 0;
    for (const std::string& sprite : kSpecialBackgrounds)
        special += shown[sprite];
    EXPECT_EQ(shown.size(), kNormalBackgrounds.size() + kSpecialBackgrounds.size()) << "every sprite shows";
    // One in ten of 2000 runs is 200, and 170 to 230 is accepted. Choosing evenly among the five
    // sprites would give about 800.
    EXPECT_NEAR(special, kRuns / 10, 30);
}

} // namespace
