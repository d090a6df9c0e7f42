/*
 * Gives the hero that touches a pickup the flight it was constructed with, then marks the platform
 * as empty and has the item manager remove the pickup.
 */
#include "pickups/FlightItem.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/GameManager.h"
#include "pickups/ItemManager.h"
#include "player/Player.h"
#include "world/ObjectManager.h"
#include "world/TileGrid.h"

namespace skyhop {

void FlightItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = other.gameObject().GetComponent<Player>();
    player->Fly(flight_.time, flight_.speed, flight_.lookChild);
    // The platform is found through the pickup's parent, so this comes before the removal.
    gameObject().Parent()->GetComponent<TileGrid>()->isHaveItem = false;
    GameManager::Required(*this).objectManager->itemManager->DeleteItem(gameObject());
}

} // namespace skyhop
