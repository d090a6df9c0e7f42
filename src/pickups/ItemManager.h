/*
 * Declares the maker of coins, hats and rockets, whose prefabs must be set before the matching
 * create call dereferences them.
 */
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace skyhop {

class TileGrid;

// Makes coins, hats and rockets for the generator and deletes items.
class ItemManager : public engine::Component {
public:
    // None of this class's methods reads the two probabilities; a create call makes its item
    // without a draw.
    float hatSpawnProbability = 0;
    engine::GameObject* hatPrefab = nullptr;
    float rocketSpawnProbability = 0;
    engine::GameObject* rocketPrefab = nullptr;
    engine::GameObject* coinPrefab = nullptr;

    void CreateHat(TileGrid& bornPos);
    void CreateRocket(TileGrid& bornPos);
    void SpawnCoin(float currentBornItemHeight);
    void DeleteItem(engine::GameObject& item);

private:
    void CreateItem(const engine::GameObject& prefab, TileGrid& platform);
};

} // namespace skyhop
