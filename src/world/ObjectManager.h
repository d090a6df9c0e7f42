#pragma once

#include "engine/scene/Component.h"
#include "world/TileData_SO.h"

namespace engine {
class GameObject;
}

namespace skyhop {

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
    engine::GameObject* enemyPrefab = nullptr;
    float coinProbability = 0;

    void Init();
    void RecycleTile(TileGrid& tile);
    void ClearObj();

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

    int tileNumber = 60;
    bool initFinish = false;
    float allTileWeights = 0;
    float enemySpawnProbability = 3;
    int lastTileIndex = 1;
    int lastScoreIndex = 1;
    int brokenTileRepeatnumber = 0;
};

} // namespace skyhop
