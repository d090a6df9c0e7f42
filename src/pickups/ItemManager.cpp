/*
 * Places pickups taken from PoolManager: hats and rockets as children of a platform, coins under
 * the object manager's object at a random spot. DeleteItem gives hats and rockets back through
 * PutAway, whereas a coin returns itself by its key.
 */
#include "pickups/ItemManager.h"

#include "engine/Random.h"
#include "game/GameManager.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/TileGrid.h"

namespace skyhop {
namespace {

constexpr engine::Vec3 kItemOffset{0, 0.5f, 0};
constexpr float kCoinEdgeMargin = 0.5f;
constexpr float kCoinRiseMax = 2.8f;

} // namespace

void ItemManager::CreateHat(TileGrid& bornPos) {
    CreateItem(*hatPrefab, bornPos);
}

void ItemManager::CreateRocket(TileGrid& bornPos) {
    CreateItem(*rocketPrefab, bornPos);
}

void ItemManager::CreateItem(const engine::GameObject& prefab, TileGrid& platform) {
    const engine::Vec3 itemPos = platform.transform().Position() + kItemOffset;
    // A child of the platform, so it rides along with a moving one.
    PoolManager::Required(*this).GetPlaced(prefab, itemPos, &platform.gameObject());
}

void ItemManager::SpawnCoin(float currentBornItemHeight) {
    engine::GameObject& coin = PoolManager::Required(*this).GetObj("Coin", *coinPrefab);
    const GameManager& game = GameManager::Required(*this);
    // With edges at -3 and 3, x lies between -2.5 and 2.5, so a coin's centre keeps half a unit
    // from either edge.
    const float x = random().Range(game.leftEdge + kCoinEdgeMargin, game.rightEdge - kCoinEdgeMargin);
    // Up to 2.8 above the given height, never below it.
    const float rise = random().Range(0.0f, kCoinRiseMax);
    coin.transform().SetPosition({x, currentBornItemHeight + rise, transform().Position().z});
    coin.SetParent(&game.objectManager->gameObject(), true);
}

void ItemManager::DeleteItem(engine::GameObject& item) {
    PoolManager::Required(*this).PutAway(item);
}

} // namespace skyhop
