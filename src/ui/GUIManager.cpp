/*
 * Switches the game's windows on and off, keeps the coin balance, best score and settings read
 * from the store, and animates pop-ups opening and closing. ThisTimeDataClear loads the stored
 * values, so it has to run before UIStartInit for the counter to start with the saved balance.
 * Later changes go through SaveCoinNumber and PaymentCoin, which set the balance before they call
 * CoinWindow, because the counter reads it back from this manager when its count ends.
 */
#include "ui/GUIManager.h"

#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/Saturating.h"
#include "game/StoredKeys.h"
#include "game/StoredSettings.h"
#include "ui/CoinWindow.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/GameStartWindow.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"
#include "ui/OverWindow.h"
#include "ui/TipsWindow.h"

#include <cmath>
#include <string>

namespace skyhop {
namespace {

constexpr float kReferenceWidth = 1080;
constexpr int kMinSpin = 90;  // degrees, included
constexpr int kMaxSpin = 180; // degrees, excluded
// The window is hidden half-way through closing, so doubling the time makes the visible half last
// as long as the opening.
constexpr float kCloseTimeFactor = 2;
const engine::Vec3 kFullScale{1, 1, 1};
const engine::Vec3 kNoScale{0, 0, 0};
constexpr const char* kNotEnoughCoins = "Hello, you don’t have enough gold coins!";
constexpr const char* kNotEnoughCoinsLog = "您的钱不够哦";
constexpr const char* kNotSaving = "SkyHop is open twice: this one won't save";

// For the windows that are not built yet.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

} // namespace

void GUIManager::UIStartInit() {
    const engine::Vec2 screen = scene().input.screenSize;
    width = std::floor(screen.x);
    // Midway between the real width and the reference: 720 gives 900, and 1440 gives 1260.
    widthofshop = width == kReferenceWidth ? width : width + (kReferenceWidth - width) * 0.5f;
    height = std::floor(screen.y);
    engine::Log("本次屏幕宽度为 " + engine::FormatFloat(width));
    engine::Log("本次屏幕高度为 " + engine::FormatFloat(height));
    StartWindow->gameObject().SetActive(true);
    SetShown(StartWindow->SettingWindow, false);
    SetShown(StartWindow->RewardWindow, false);
    GuideWindow->gameObject().SetActive(false);
    SetShown(DevoloperInterface, false);
    CoinWindow->gameObject().SetActive(true);
    // Without the animation the counter ignores both numbers and shows the current balance at
    // once.
    CoinWindow->RefreshCoinUI(0, 0, false);
    TipsWindow->gameObject().SetActive(false);
    GameWindow->gameObject().SetActive(false);
    // Switched off in their own right, so that showing GameWindow later does not bring these two
    // up with it.
    GameWindow->PauseWindow->SetActive(false);
    GameWindow->OpenGuideWindow->SetActive(false);
    OverWindow->gameObject().SetActive(false);
    MoveTipsWindow->gameObject().SetActive(false);
    // Has to follow the switching off of TipsWindow above, which would hide the message again.
    if (scene().Store().HeldByAnotherCopy()) TipsWindow->PlayTips(kNotSaving);
}

// Drops the coins and score of the current run, so a run's coins must be added with SaveCoinNumber
// first.
void GUIManager::ThisTimeDataClear() {
    const engine::KeyValueStore& store = scene().Store();
    coinAllNumber = stored::CoinNumber(store);
    bestScore = stored::BestScore(store);
    OperationMode = stored::OperationMode(store);
    IsFirstOpenGame = stored::FirstGame(store);
    SliderForceValue = stored::SliderForceValue(store);
    thisTimeCoinNumber = 0;
    thisScore = 0;
}

void GUIManager::ToGameWindowInitUI() {
    CoinWindow->gameObject().SetActive(false);
    StartWindow->gameObject().SetActive(false);
    OverWindow->gameObject().SetActive(false);
    GameWindow->gameObject().SetActive(true);
    // The flag is only read here, so the tips return on each start until the stored value changes
    // and is loaded again.
    if (IsFirstOpenGame == 1) OpenMoveTipsAni();
    GameWindow->RefreshCoinUI(thisTimeCoinNumber);
    GameWindow->RefreshScoreUI(0);
}

void GUIManager::OpenMoveTipsAni() {
    MoveTipsWindow->gameObject().SetActive(true);
    MoveTipsWindow->Init();
}

// At game over the run's coins are added and number is ignored; otherwise number is added. A
// balance of 120 and a run of 30 give 150, and the counter runs from 120 to 150. The run's coins
// are not reset here, so a second game-over call would add them again.
void GUIManager::SaveCoinNumber(bool isGameover, int number) {
    const int lastCoin = coinAllNumber;
    coinAllNumber = SaturatingAdd(lastCoin, isGameover ? thisTimeCoinNumber : number);
    scene().Store().SetInt(keys::kCoinNumber, coinAllNumber);
    CoinWindow->RefreshCoinUI(lastCoin, coinAllNumber, true);
}

void GUIManager::SaveBestScore(int scoreThis) {
    // A score equal to the best passes and stores the same value again.
    if (scoreThis < bestScore) return;
    scene().Store().SetInt(keys::kBestScore, scoreThis);
    bestScore = scoreThis;
}

// True means the coins are already taken, so the caller must hand over the goods; after false the
// balance is unchanged.
bool GUIManager::PaymentCoin(int payNumber) {
    // A negative price would pay the buyer.
    if (payNumber < 0) {
        engine::Warn("payment: refused a price of " + std::to_string(payNumber) + " coins");
        return false;
    }
    const int lastCoin = coinAllNumber;
    // A balance equal to the price is enough and leaves 0. Past this test the subtraction cannot
    // go below zero.
    if (lastCoin < payNumber) {
        TipsWindow->PlayTips(kNotEnoughCoins);
        TipsWindow->PlayTipsDebug(kNotEnoughCoinsLog);
        return false;
    }
    coinAllNumber = lastCoin - payNumber;
    CoinWindow->RefreshCoinUI(lastCoin, coinAllNumber, true);
    CoinWindow->OpenPaymentEffect();
    scene().Store().SetInt(keys::kCoinNumber, coinAllNumber);
    return true;
}

// The window grows from nothing while it turns from a random angle of 90 to 179 degrees back to
// upright.
void GUIManager::UniversalWindowAniOpen(engine::GameObject& r) {
    if (StartWindow->gameObject().ActiveSelf()) StartWindow->playerAni->Stop();
    engine::TweenSystem& tweens = scene().Tweens();
    tweens.Scale(r, kFullScale, windowAniTime).From(kNoScale).Decorative();
    tweens.Rotate(r, 0, windowAniTime)
        .From(static_cast<float>(random().Range(kMinSpin, kMaxSpin)))
        .Decorative();
}

// Mirrors the opening, turning the other way to between -90 and -179 degrees, and restarts the
// animation that the opening stopped.
void GUIManager::UniversalWindowAniClose(engine::GameObject& r) {
    if (StartWindow->gameObject().ActiveSelf()) StartWindow->playerAni->Play();
    const float duration = kCloseTimeFactor * windowAniTime;
    const float endAngle = -static_cast<float>(random().Range(kMinSpin, kMaxSpin));
    engine::Transform& transform = r.transform();
    // The caller hides the window half-way; a hidden window keeps the scale it was given back.
    engine::TweenSystem& tweens = scene().Tweens();
    // Tied to r by its handle, since the callbacks hold references to r and its transform.
    tweens
        .To(
            r.Handle(), [&transform] { return transform.LocalScale(); },
            [&r, &transform](engine::Vec3 scale) {
                if (r.ActiveSelf()) transform.SetLocalScale(scale);
            },
            kNoScale, duration)
        .From(kFullScale)
        .Decorative();
    tweens
        .To(
            r.Handle(), [&transform] { return transform.Rotation(); },
            [&r, &transform](float angle) {
                // The same guard as for the scale: once the window is hidden, its angle is left
                // alone for the next opening.
                if (r.ActiveSelf()) transform.SetRotation(angle);
            },
            endAngle, duration)
        .From(0.0f)
        .Decorative();
}

} // namespace skyhop
