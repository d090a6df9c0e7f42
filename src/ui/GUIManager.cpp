#include "ui/GUIManager.h"

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/Saturating.h"
#include "game/StoredKeys.h"
#include "ui/CoinWindow.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"

#include <cmath>

namespace skyhop {
namespace {

constexpr float kReferenceWidth = 1080;
constexpr int kDefaultCoins = 500;
constexpr int kDefaultOperationMode = 110;
constexpr int kDefaultSliderForce = 2;

} // namespace

void GUIManager::UIStartInit() {
    const engine::Vec2 screen = scene().input.screenSize;
    width = std::floor(screen.x);
    widthofshop = width == kReferenceWidth ? width : width + (kReferenceWidth - width) * 0.5f;
    height = std::floor(screen.y);
    engine::Log("本次屏幕宽度为 " + engine::FormatFloat(width));
    engine::Log("本次屏幕高度为 " + engine::FormatFloat(height));
    CoinWindow->gameObject().SetActive(true);
    CoinWindow->RefreshCoinUI(0, 0, false);
    GameWindow->gameObject().SetActive(false);
    OverWindow->gameObject().SetActive(false);
}

void GUIManager::ThisTimeDataClear() {
    const engine::KeyValueStore& store = scene().Store();
    coinAllNumber = store.HasKey(keys::kCoinNumber) ? store.GetInt(keys::kCoinNumber) : kDefaultCoins;
    bestScore = store.HasKey(keys::kBestScore) ? store.GetInt(keys::kBestScore) : 0;
    OperationMode = store.GetInt(keys::kOperationMode, kDefaultOperationMode);
    IsFirstOpenGame = store.GetInt(keys::kFirstGame, 0);
    SliderForceValue = store.GetInt(keys::kSliderForceValue, kDefaultSliderForce);
    thisTimeCoinNumber = 0;
    thisScore = 0;
}

void GUIManager::ToGameWindowInitUI() {
    CoinWindow->gameObject().SetActive(false);
    OverWindow->gameObject().SetActive(false);
    GameWindow->gameObject().SetActive(true);
    GameWindow->RefreshCoinUI(thisTimeCoinNumber);
    GameWindow->RefreshScoreUI(0);
}

void GUIManager::SaveCoinNumber(bool isGameover, int number) {
    const int lastCoin = coinAllNumber;
    coinAllNumber = SaturatingAdd(lastCoin, isGameover ? thisTimeCoinNumber : number);
    scene().Store().SetInt(keys::kCoinNumber, coinAllNumber);
    CoinWindow->RefreshCoinUI(lastCoin, coinAllNumber, true);
}

void GUIManager::SaveBestScore(int scoreThis) {
    if (scoreThis < bestScore) return;
    scene().Store().SetInt(keys::kBestScore, scoreThis);
    bestScore = scoreThis;
}

} // namespace skyhop

namespace skyhop {

void GUIManager::OpenMoveTipsAni() {}
bool GUIManager::PaymentCoin(int) {
    return false;
}
void GUIManager::UniversalWindowAniOpen(engine::GameObject&) {}
void GUIManager::UniversalWindowAniClose(engine::GameObject&) {}

} // namespace skyhop
