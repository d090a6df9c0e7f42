/*
 * Turns a touch by the hero into one coin and two points for the run, then hands the coin object
 * back to the pool. The run's coin total lives in GUIManager, where Enemy adds to it as well, and
 * it is updated before the window is told.
 */
#include "pickups/Coin.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/GameManager.h"
#include "game/Saturating.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "world/PoolManager.h"

#include <string>

namespace skyhop {
namespace {

constexpr int kCoinValue = 1;
constexpr int kCoinScore = 2;

} // namespace

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    // Coins met in the step that ended the run come after its coins were saved.
    if (!other.gameObject().CompareTag("Player") || GameManager::RunIsOver()) return;
    AudioManager::Required(*this).PlayAudio(clips::kCoin, false);
    GUIManager& ui = GUIManager::Required(*this);
    ui.thisTimeCoinNumber = SaturatingAdd(ui.thisTimeCoinNumber, kCoinValue);
    // RefreshCoinUI gets the new total, RefreshScoreUI just this coin's points.
    ui.GameWindow->RefreshCoinUI(ui.thisTimeCoinNumber);
    ui.GameWindow->RefreshScoreUI(kCoinScore);
    engine::Log("当局的金币数量为 ", ui.thisTimeCoinNumber);
    CoinRecycle();
}

void Coin::CoinRecycle() {
    // The key must match the one SpawnCoin passes to GetObj, or coins put back here would not
    // serve it again.
    PoolManager::Required(*this).ObjEnqueue("Coin", gameObject());
}

} // namespace skyhop
