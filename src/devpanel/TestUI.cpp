/*
 * Uses the panel's own active state as the lock: a matching code activates it, and the coin, gift
 * and delete handlers do nothing unless it is active. Showing or closing the gate locks it again.
 * Whether the gift was taken is read from the key-value store, which also decides between the gift
 * button and the text shown in its place.
 */
#include "devpanel/TestUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "game/StoredKeys.h"
#include "ui/GUIManager.h"
#include "ui/PopIn.h"
#include "ui/SettingWindow.h"
#include "ui/TipsWindow.h"

namespace skyhop {
namespace {

constexpr const char* kGiftTips = "Congratulations, got 500 gold rewards!";
constexpr const char* kGiftLog = "获得了测试界面的 500 金币奖励";
constexpr const char* kDeletedTips = "All data deleted";

// A flag that is not the integer 0 counts as taken, whatever it holds, so the gift is never given twice.
bool GiftTaken(const engine::KeyValueStore& store) {
    // HasKey is needed because the fallback of 1 would make a missing flag read as taken.
    return store.HasKey(keys::kDevoloperInterfaceReward) &&
           store.GetInt(keys::kDevoloperInterfaceReward, 1) != 0;
}

} // namespace

void TestUI::OnEnable() {
    Lock();
    SwitchUI();
    SwitchControlModeImage(GUIManager::Required(*this).OperationMode);
}

void TestUI::Update() {
    if (input().escapePressed) Btn_CloseSelf();
}

void TestUI::Btn_OpenDevoloperInterface() {
    gameObject().SetActive(true);
}

void TestUI::Btn_CloseSelf() {
    Lock();
    gameObject().SetActive(false);
}

void TestUI::Btn_DuiBiPassWord() {
    // Without the check for an empty code, an untouched text field would match it and unlock the
    // panel.
    if (accessCode.empty() || pass->GetText() != accessCode) return;
    TestUIObj->SetActive(true);
}

void TestUI::Btn_CloseTestUI() {
    TestUIObj->SetActive(false);
}

void TestUI::Btn_AddCoin() {
    if (!Unlocked()) return;
    GUIManager::Required(*this).SaveCoinNumber(false, kAddedCoins);
}

void TestUI::Btn_RewardCoin() {
    engine::KeyValueStore& store = scene().Store();
    if (!Unlocked() || GiftTaken(store)) return;
    GUIManager& ui = GUIManager::Required(*this);
    ui.TipsWindow->PlayTips(kGiftTips);
    ui.TipsWindow->PlayTipsDebug(kGiftLog);
    // Lives to the end of the method, so the flag and the new balance both fall within the batch.
    const engine::KeyValueStore::Batch gift(store);
    store.SetInt(keys::kDevoloperInterfaceReward, 1);
    // Reads the flag back from the store, so it has to follow SetInt.
    SwitchUI();
    ui.SaveCoinNumber(false, kGiftCoins);
}

void TestUI::Btn_DeleteAllKey() {
    if (!Unlocked()) return;
    // The gift flag goes with the rest, so GiftTaken is false afterwards.
    scene().Store().DeleteAll();
    GUIManager::Required(*this).TipsWindow->PlayTips(kDeletedTips);
}

void TestUI::SwitchUI() {
    reward = GiftTaken(scene().Store()) ? 1 : 0;
    rewardBtn->SetActive(reward == 0);
    txtReward->SetActive(reward != 0);
}

// The argument is ignored; the mode is read from GUIManager.
void TestUI::SwitchControlModeImage(int /*index*/) {
    engine::GameObject& first = engine::ChildAt(*ClickMode, SettingWindow::kModeRing);
    engine::GameObject& second = engine::ChildAt(*ClickMode, SettingWindow::kModeTick);
    if (GUIManager::Required(*this).OperationMode != SettingWindow::kClickMode) {
        first.SetActive(false);
        second.SetActive(false);
        return;
    }
    PopIn(first, aniTime);
    PopIn(second, aniTime);
}

bool TestUI::Unlocked() const {
    // A panel under a hidden parent counts as locked too.
    return TestUIObj->ActiveInHierarchy();
}

void TestUI::Lock() {
    TestUIObj->SetActive(false);
    pass->SetText("");
}

} // namespace skyhop
