#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "world/TileData_SO.h"

#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
}

namespace skyhop {

class Enemy;
class EnemyMovers;
class ItemManager;
class TileGrid;

// Keeps a column of 60 platforms ahead of the hero: lays it at a run start and, for each platform that
// leaves the view below, places one more on top, with a coin, an item and an enemy now and then.
class ObjectManager : public engine::Component {
public:
    TileData_SO tileData;
    engine::GameObject* tilePrefab = nullptr;
    float currentBornItemHeight = 0;
    ItemManager* itemManager = nullptr;
    engine::GameObject* enemyParent = nullptr;
    EnemyMovers* enemyMovers = nullptr;
    engine::GameObject* enemyPrefab = nullptr;
    float coinProbability = 0;

    void Init();
    void RecycleTile(TileGrid& tile);
    void ClearObj();
    // Wakes the resting enemies that the hero has come near, before each physics step.
    void FixedUpdate() override;

private:
    // Copies of the enemy, web, coin and item templates kept ready in the pools.
    void WarmPools();
    void SpawnTile();
    int GetTileEnumType(float& currentY);
    // The gap after a BrokenBrown; shortened after another BrokenBrown.
    float BrokenGap();
    // The kind that replaces a BrokenBrown drawn once too often in a row, by the other kinds' weights.
    int RedrawOtherKind();
    void ItemSpawn(TileGrid& tileGrid);
    void EnemySpawn();
    // Not far above the hero: enemies laid above it rest.
    float WakeLine() const;
    void ForgetRestingEnemies();

    int tileNumber = 60;
    bool initFinish = false;
    float allTileWeights = 0;
    float enemySpawnProbability = 3;
    int lastTileIndex = 1;
    int lastScoreIndex = 1;
    int brokenTileRepeatnumber = 0;
    // An enemy at rest and the height it was laid at, the lowest it moves to.
    struct RestingEnemy {
        engine::Ref<Enemy> enemy;
        float laidAt;
    };
    // The resting enemies in the order laid, which is from the lowest up; those before the index are awake.
    std::vector<RestingEnemy> restingEnemies_;
    std::size_t firstResting_ = 0;
};

} // namespace skyhop
