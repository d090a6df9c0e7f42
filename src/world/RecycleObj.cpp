#include "world/RecycleObj.h"

#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/GameManager.h"
#include "pickups/Coin.h"
#include "pickups/Enemy.h"
#include "pickups/ItemManager.h"
#include "player/Player.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/TileGrid.h"

namespace skyhop {
namespace {

constexpr int kItemChild = 1; // a hat or rocket rides on its platform as child 1
constexpr int kRecycledTileScore = 1;

} // namespace

// This body is never let sleep, so moving it by position keeps its trigger reporting.
void RecycleObj::FixedUpdate() {
    const GameManager& game = GameManager::Required(*this);
    const engine::Vec3 own = transform().Position();
    transform().SetPosition({own.x, game._camera->transform().Position().y + game.RecycleSize, own.z});
}

void RecycleObj::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    const GameManager& game = GameManager::Required(*this);
    ItemManager& items = *game.objectManager->itemManager;
    if (object.CompareTag("Player")) {
        object.GetComponent<Player>()->PlayerDeadMethod();
    } else if (object.CompareTag("Tile")) {
        TileGrid& tile = *object.GetComponent<TileGrid>();
        // The item may already be gone if it met this area before its platform did.
        if (engine::GameObject* item = object.Child(kItemChild); tile.isHaveItem && item != nullptr) {
            engine::Log("删除了道具");
            items.DeleteItem(*item);
        }
        GUIManager::Required(*this).GameWindow->RefreshScoreUI(kRecycledTileScore);
        game.objectManager->RecycleTile(tile);
    } else if (object.CompareTag("Coin")) {
        object.GetComponent<Coin>()->CoinRecycle();
    } else if (object.CompareTag("Item")) {
        engine::Log("删除了道具");
        items.DeleteItem(object);
    } else if (object.CompareTag("Enemy")) {
        object.GetComponent<Enemy>()->EnemyRecycle();
    } else if (object.CompareTag("ObjectDelete")) {
        PoolManager::Required(*this).PutAway(object);
    }
}

} // namespace skyhop
