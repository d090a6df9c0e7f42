/*
 * Does for the rocket what ItemHat does for the hat, with time 3, speed 20 and child 1. The order
 * matters in the same way: the platform is found through the rocket's parent, so its flag is
 * cleared before DeleteItem puts the rocket away.
 */
#include "pickups/ItemRocket.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/GameManager.h"
#include "pickups/ItemManager.h"
#include "player/Player.h"
#include "world/ObjectManager.h"
#include "world/TileGrid.h"

namespace skyhop {
namespace {

constexpr float kFlyTime = 3;
constexpr float kFlySpeed = 20;
constexpr int kRocketChild = 1;

} // namespace

void ItemRocket::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = other.gameObject().GetComponent<Player>();
    player->Fly(kFlyTime, kFlySpeed, kRocketChild);
    gameObject().Parent()->GetComponent<TileGrid>()->isHaveItem = false;
    GameManager::Required(*this).objectManager->itemManager->DeleteItem(gameObject());
}

} // namespace skyhop
