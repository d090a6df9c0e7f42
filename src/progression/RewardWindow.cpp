/*
 * Offers one coin gift per calendar day over a cycle of seven and keeps its progress in the
 * key-value store. Showing the window reads the clock once, then Init loads the last claim and the
 * count, decides whether today is taken and whether the cycle restarts, and redraws the cells. A
 * claim writes coins, count and date as one batch, and only then changes the fields and redraws
 * from them. The stored date drives the decision: without a readable one, the count is ignored and
 * day 1 is offered.
 */
#include "progression/RewardWindow.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/StoredKeys.h"
#include "progression/RewardBadge.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/TipsWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace skyhop {
namespace {

constexpr float kTodayScale = 1.08f;
constexpr std::int64_t kSecondsPerDay = 86400;
// More whole days than this since the last claim (48 hours or more) start the cycle again.
constexpr std::int64_t kDaysKept = 1;

// The number of days claimed in this cycle, which is also the index of the next cell. It is
// returned unchecked; NeedClean and the clamps deal with values outside 0 to 7.
int StoredSignIndex(const engine::KeyValueStore& store) {
    return store.HasKey(keys::kLastSignIndex) ? store.GetInt(keys::kLastSignIndex) : 0;
}

} // namespace

std::optional<engine::LocalDateTime> RewardWindow::StoredLastClaim(const engine::KeyValueStore& store) {
    if (!store.HasKey(keys::kSignDataPrefs)) return std::nullopt;
    // An integer under the key reads as the empty text, which is no date either.
    return engine::ParseDateTime(store.GetString(keys::kSignDataPrefs));
}

// Leaves the count out on purpose: with an older date Init either continues the cycle or restarts
// it, and both offer a gift. It has to agree with IsBoolAlreadySigned.
bool RewardWindow::GiftWaits(const engine::KeyValueStore& store, const engine::LocalDateTime& today) {
    const std::optional<engine::LocalDateTime> last = StoredLastClaim(store);
    return !last || engine::DateBefore(*last, today);
}

void RewardWindow::CheckLayout() const {
    for (const engine::GameObject* cell : engine::Wired(objParent, gameObject()).Children()) {
        engine::ChildAt(*cell, kTitle);
        engine::ChildAt(*cell, kClaimed);
        // The amount hangs under the reward, not under the cell, hence the nested lookup. The
        // results are dropped because only the throw on a missing part matters.
        engine::ChildAt(engine::ChildAt(*cell, kReward), kAmount);
    }
}

void RewardWindow::OnEnable() {
    Today = scene().LocalNow();
    Init();
}

void RewardWindow::Init() {
    engine::KeyValueStore& store = scene().Store();
    signIndex = StoredSignIndex(store);
    const std::optional<engine::LocalDateTime> last = StoredLastClaim(store);
    if (!last && store.HasKey(keys::kSignDataPrefs)) {
        engine::Warn(
            "SignDataPrefs: not a date of the form YYYY-MM-DD HH:MM:SS; read as the earliest date, so the "
            "sign-in cycle starts again");
    }
    // claimed_ and LastDay must both be set before the three calls below, which read them.
    claimed_ = last.has_value();
    LastDay = last.value_or(engine::kEarliestDateTime);
    IsBoolAlreadySigned();
    LogClockBehindOnce();
    if (NeedClean()) {
        if (todayIsAlreadySign) {
            // Claimed today, or on a date the clock has not reached, with a cycle due (after the seventh
            // claim, or a clock turned back two days or more): all drawn, none offered, nothing reset.
            signIndex = std::clamp(signIndex, 0, kDays);
        } else {
            // The missing date is what records the restart. The stored count stays as it was until
            // the next claim writes 1, but reopening the window finds no date and so comes back to
            // index 0.
            store.DeleteKey(keys::kSignDataPrefs);
            signIndex = 0;
        }
    }
    ChangeReceiveNumberColor();
}

// A clock that reads a date before the last claim's counts as that day claimed: it offers nothing until
// that date has passed.
void RewardWindow::IsBoolAlreadySigned() {
    todayIsAlreadySign = claimed_ && !engine::DateBefore(LastDay, Today);
}

void RewardWindow::LogClockBehindOnce() {
    // Init runs at every showing, so the flag keeps this to one log entry for the life of the
    // window object.
    if (!claimed_ || !engine::DateBefore(Today, LastDay) || clockBehindLogged_) return;
    clockBehindLogged_ = true;
    engine::Log("SignDataPrefs: the clock reads " + engine::FormatDateTime(Today) +
                ", before the last claim on " + engine::FormatDateTime(LastDay) +
                "; no gift until that date has passed");
}

bool RewardWindow::NeedClean() {
    // Whole days, rounded down: a claim on Monday 09:00 is 172740 seconds old on Wednesday 08:59,
    // which gives 1 and keeps the cycle; a minute later 172800 gives 2 and restarts it. The
    // absolute value makes a clock turned back that far count too.
    const std::int64_t elapsed = std::abs(engine::WallSeconds(Today) - engine::WallSeconds(LastDay));
    // Besides answering, this reloads signIndex from the store, so a caller that wants another
    // value must set it afterwards, as Init does.
    signIndex = StoredSignIndex(scene().Store());
    return !claimed_ || signIndex < 0 || signIndex >= kDays || elapsed / kSecondsPerDay > kDaysKept;
}

void RewardWindow::ChangeReceiveNumberColor() {
    const int claimed = std::clamp(signIndex, 0, kDays);
    // Every cell first goes back to the unclaimed look, including the scale, so marks from an
    // earlier day or cycle do not linger. The passes below then draw over it: with 3 claimed,
    // cells 0 to 2 get the claimed mark and cell 3 becomes today's.
    for (int i = 0; i < kDays; ++i) {
        engine::GameObject& cell = engine::WiredChild(*objParent, i);
        engine::WiredComponent<engine::Image>(cell).color = notSignInColor;
        cell.transform().SetLocalScale({1, 1, 1});
        engine::GameObject& title = engine::ChildAt(cell, kTitle);
        title.SetActive(true);
        engine::WiredComponent<engine::Text>(title).text = "Day " + std::to_string(i + 1) + ":";
        engine::GameObject& reward = engine::ChildAt(cell, kReward);
        reward.SetActive(true);
        engine::WiredComponent<engine::Text>(engine::ChildAt(reward, kAmount)).text =
            std::to_string(coinNumber[static_cast<std::size_t>(i)]);
        engine::ChildAt(cell, kClaimed).SetActive(false);
    }
    for (int j = 0; j < claimed; ++j) {
        engine::GameObject& cell = engine::WiredChild(*objParent, j);
        engine::WiredComponent<engine::Image>(cell).color = receivedColor;
        engine::ChildAt(cell, kReward).SetActive(false);
        engine::ChildAt(cell, kClaimed).SetActive(true);
    }
    // Must return before today's cell is looked up, because after seven claims the index would be
    // 7, one past the last cell.
    if (todayIsAlreadySign || claimed >= kDays) {
        AlreadyReceiveTxt->SetActive(true);
        rewardBtn->gameObject().SetActive(false);
        return;
    }
    engine::GameObject& today = *objParent->Child(claimed);
    today.GetComponent<engine::Image>()->color = todayColor;
    today.transform().SetLocalScale({kTodayScale, kTodayScale, 1});
    engine::Log("今天是第" + std::to_string(signIndex));
    AlreadyReceiveTxt->SetActive(false);
    rewardBtn->gameObject().SetActive(true);
}

void RewardWindow::Btn_ReviceButtonBtn() {
    if (todayIsAlreadySign || signIndex < 0 || signIndex >= kDays) return;
    AudioManager::Required(*this).PlayAudio(clips::kUiReward, true);
    // Read before signIndex goes up, or the next day's amount would be paid.
    const int amount = coinNumber[static_cast<std::size_t>(signIndex)];
    GUIManager& ui = GUIManager::Required(*this);
    engine::KeyValueStore& store = scene().Store();
    {
        const engine::KeyValueStore::Batch claim(store);
        ui.SaveCoinNumber(false, amount);
        store.SetInt(keys::kLastSignIndex, signIndex + 1);
        // Today is the time the window was shown, not the time of the press. A claim pressed after
        // midnight in a window opened before it counts for the earlier day, and the new day is
        // offered at the next showing.
        store.SetString(keys::kSignDataPrefs, engine::FormatDateTime(Today));
    }
    // Set before the redraw, which would otherwise highlight the next cell and bring the button
    // back.
    todayIsAlreadySign = true;
    ++signIndex;
    LastDay = Today;
    rewardBtn->gameObject().SetActive(false);
    AlreadyReceiveTxt->SetActive(true);
    ChangeReceiveNumberColor();
    ui.TipsWindow->PlayTips("Sign in successfully and get " + std::to_string(amount) + " gold coins!");
    ui.TipsWindow->PlayTipsDebug("签到成功，获得金币：" + std::to_string(amount));
    // Comes after the batch, so the store already holds the new date.
    if (badge != nullptr) badge->Refresh();
}

void RewardWindow::Btn_CloseSelf() {
    GUIManager& ui = GUIManager::Required(*this);
    ui.UniversalWindowAniClose(gameObject());
    PlayClick();
    // Waits as long as the closing animation gets, then hides the window and puts its scale back
    // to 1 for the next showing.
    Invoke(&RewardWindow::InvokeCloseWindow, ui.windowAniTime);
}

void RewardWindow::InvokeCloseWindow() {
    gameObject().SetActive(false);
    transform().SetLocalScale({1, 1, 1});
}

} // namespace skyhop
