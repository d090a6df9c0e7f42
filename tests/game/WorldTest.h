#pragma once

#include "TestScene.h"
#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Background.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "pickups/Enemy.h"
#include "pickups/ItemManager.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "world/ObjMove.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/RandomBG.h"
#include "world/TileData_SO.h"
#include "world/TileGrid.h"
#include "world/TileType.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// The world tests' shared scene: the game's own set-up with a small config, and the helpers that lay a
// column, recycle platforms and ready the hero.
namespace world_test {

using namespace skyhop;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kEps = 1e-3f;
inline constexpr float kJumpForce = 10;
inline constexpr engine::Vec2 kTileSize{1.6f, 0.4f};
inline constexpr float kSpringPictureHeight = 0.6f;
inline constexpr int kColumn = 60;
inline constexpr float kHalfWidth = 6.75f;                 // the view at 9:16
inline constexpr float kFirstHeight = -1.35f * kHalfWidth; // 1.35 x the left edge
inline constexpr float kRecyclerY = -18;                   // 1.5 x the bottom edge of a view centred on 0
inline constexpr float kGeneratorZ = 0.25f;                // off 0, so a platform shows whose depth it took
inline constexpr const char* kRedrawLine = "Tile 生成处的代码，递归方法被调用了";
inline constexpr const char* kItemDeletedLine = "删除了道具";

inline const std::vector<std::string> kNormalBackgrounds{"bg_normal_1", "bg_normal_2", "bg_normal_3"};
inline const std::vector<std::string> kSpecialBackgrounds{"bg_special_1", "bg_special_2"};

inline std::string KindName(TileType kind) {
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
inline constexpr std::array<Gap, kTileTypeCount> kGaps{
    {{1.0f, 1.2f}, {2.0f, 2.4f}, {1.3f, 1.5f}, {1.6f, 1.8f}, {1.9f, 2.1f}, {2.2f, 2.4f}}};
inline constexpr Gap kShortBrokenGap{0.35f * 2.0f, 0.35f * 2.4f};
inline constexpr Gap kNoGap{0, 0};

using Weights = std::array<float, kTileTypeCount>; // in TileType order

// A tuning table with these weights and the gaps above; the movers stand still, so a column stays put.
inline TileData_SO Table(const Weights& w) {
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
    d.Homove_MoveDistance = 2;
    d.Vemove_Weights = w[5];
    d.Vemove_BornPosMin = kGaps[5].min;
    d.Vemove_BornPosMax = kGaps[5].max;
    d.Vemove_MoveDistance = 2;
    return d;
}

inline const Weights kOnlyNormal{1, 0, 0, 0, 0, 0};

// The set-up the world tests build the game with: a NormalGreen table whose movers stand still, the default
// heroes, no hats or rockets, two background sets and the shipped hints.
inline scene::GameConfig TestConfig() {
    scene::GameConfig config;
    config.tileData = Table(kOnlyNormal);
    config.BgSprites_normal = kNormalBackgrounds;
    config.BgSprites_special = kSpecialBackgrounds;
    config.hintClips = scene::LoadHintClips(SKYHOP_SOURCE_CONFIG);
    return config;
}

// One placement of the column: its kind, its height and the rise to the next platform.
struct Placement {
    TileType kind;
    float y;
    float gap;
};

// A run's world as the game's set-up builds it, on the start screen: the controller with its managers and
// windows, the generator with the item spawner, the enemy parent and the inactive templates, the pool, the
// recycler, the background picker and the hero.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.input.screenSize = {1080, 1920};
        scene.SetStore(&store);
        scene.Load([](engine::Scene& s) { scene::BuildGameScene(s, TestConfig()); });
        Wire();
        scene.Step(kFrame); // the controller starts and hides the recycler; the hero hides itself
        engine::SetLogSink(&game_test::CollectLog, &log);
    }
    void TearDown() override { engine::SetLogSink(nullptr, nullptr); }

    // The pieces the tests reach, found through the controller's references as the game finds them.
    void Wire() {
        GameManager& game = *GameManager::Instance();
        data = DataManger::Instance();
        ui = GUIManager::Instance();
        hudWindow = ui->GameWindow;
        pool = PoolManager::Instance();
        picker = RandomBG::Instance();
        background = picker->spriteRenderer;
        objects = game.objectManager.Get();
        generator = &objects->gameObject();
        generator->transform().SetPosition({0, 0, kGeneratorZ});
        items = objects->itemManager;
        enemyParent = objects->enemyParent;
        tileTemplate = objects->tilePrefab;
        enemyTemplate = objects->enemyPrefab;
        webTemplate = enemyTemplate->GetComponent<Enemy>()->SpiderWeb;
        coinTemplate = items->coinPrefab;
        hatTemplate = items->hatPrefab;
        recycler = game.RecycleObj.Get();
        hero = game.player->GetComponent<Player>();
    }

    // The hero in play at `at`, moving vertically at vy, floating (no gravity).
    void ReadyHero(engine::Vec3 at, float vy) {
        hero->Init();
        hero->gameObject().SetActive(true);
        hero->jumpForce = kJumpForce;
        hero->Body().SetGravityScale(0);
        hero->transform().SetPosition(at);
        hero->Body().SetVelocity({0, vy});
    }

    // Lays a run's column with this table; the platforms in placement order.
    std::vector<TileGrid*> Lay(const TileData_SO& table) {
        objects->tileData = table;
        objects->Init();
        return LivePlatforms();
    }

    // The platforms under the generator that are in play, in tree order.
    std::vector<TileGrid*> LivePlatforms() const {
        std::vector<TileGrid*> column;
        for (engine::GameObject* child : generator->Children()) {
            if (child->ActiveInHierarchy() && child->GetComponent<TileGrid>() != nullptr)
                column.push_back(child->GetComponent<TileGrid>());
        }
        return column;
    }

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
        const float height = objects->currentBornItemHeight;
        objects->RecycleTile(tile);
        EXPECT_NEAR(tile.transform().Position().y, height, kEps) << "the recycled platform goes to the top";
        return {tile.currentTileType, height, objects->currentBornItemHeight - height};
    }

    TileGrid& NewTile(TileType kind, engine::Vec3 at) {
        TileGrid& tile = *pool->GetObj("Tile", *tileTemplate).GetComponent<TileGrid>();
        tile.Init(kind, at);
        return tile;
    }

    ObjMove& Mover(engine::Vec3 at) {
        engine::GameObject& o = scene.CreateObject("Mover");
        o.transform().SetPosition(at);
        return o.AddComponent<ObjMove>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
    std::string LastClip() const { return AudioManager::Instance()->clickAudio->clip.name; }
    int LinesStartingWith(std::string_view prefix) const {
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    int ActiveChildrenTagged(const engine::GameObject& parent, const char* tag) const {
        const auto& children = parent.Children();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [&](engine::GameObject* c) {
            return c->ActiveInHierarchy() && c->CompareTag(tag);
        }));
    }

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

} // namespace world_test
