/*
 * Builds the daily gift pop-up below the start screen, with its day cells, claim button and total,
 * and puts the waiting mark on the start screen's button. BuildRewardWindow gets the frame from
 * AddPopUp, attaches the RewardWindow component, and then hands it pointers to the parts as they
 * are created. The start screen's main UI and its daily button must exist beforehand, because
 * AddBadge looks them up. The layout check comes after all the wiring, and the window is switched
 * off last so that it starts hidden.
 */
#include "scene/RewardScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RewardBadge.h"
#include "progression/RewardWindow.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SettingsScene.h"
#include "scene/Widgets.h"
#include "ui/GameStartWindow.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace widgets;

// Four cells above, three below; each keeps day_cell's 4:5.
constexpr Vec2 kCellSize{200, 250};
// With cells 200 wide, a step of 215 leaves 15 between neighbours.
constexpr float kCellStep = 215;
// The row centres are 285 apart and the cells 250 high, which leaves 35 between the rows. The
// lower row ends at 15 - 125 = -110, above the claim button's top edge at -240 + 75 = -165.
constexpr float kTopRowY = 300;
constexpr float kBottomRowY = 15;
constexpr int kTopRowCells = 4;
constexpr float kTitleY = 96; // in the cell's orange band
constexpr Vec2 kTitleSize{190, 50};
constexpr float kCoinY = 5;
constexpr float kAmountY = -78;
constexpr float kClaimY = -240;
constexpr Vec2 kClaimSize{500, 150};
constexpr float kTotalY = -400;          // clear of the toast below it
constexpr Vec2 kBadgePosition{-22, -22}; // over the Daily button's top right
constexpr float kBadgeSize = 56;

// A sparkle and the coin (always shown), then the title, the claimed tick and the reward with its amount,
// where the window looks for them (RewardWindow::kTitle, kClaimed, kReward, kAmount).
void AddDayCell(engine::Scene& scene, GameObject& parent, int day, Vec2 position) {
    const std::string name = "Day" + std::to_string(day);
    GameObject& cell =
        AddImage(scene, parent, name.c_str(), "day_cell", kCentre, position, kCellSize).gameObject();
    AddDecoration(scene, cell, "Sparkle", "particle_spark", kCentre, {70, 40}, {40, 40});
    AddDecoration(scene, cell, "Coin", "icon_coin", kCentre, {0, kCoinY}, {100, 100});
    AddLabel(scene, cell, "Title", "", kCentre, {0, kTitleY}, kTitleSize, 38).color = kWhite;
    AddDecoration(scene, cell, "Claimed", "icon_check", kCentre, {0, kCoinY}, {120, 120});
    // The amount is a child of this panel, so switching the panel on or off takes the number with
    // it.
    GameObject& reward = AddPanel(scene, cell, "Reward", kCentre, {0, kAmountY}, {190, 64});
    AddLabel(scene, reward, "Amount", "", kCentre, {0, 0}, {190, 64}, 50).shrinkToFit = true;
}

// Looks through the direct children in order and returns the first whose name matches exactly;
// grandchildren are not searched. A missing name throws with the parent's path, so a renamed
// object stops the build here instead of leaving a null pointer for later.
GameObject& Child(GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        if (parent.Child(i)->Name() == name) return *parent.Child(i);
    }
    throw std::logic_error(parent.Path() + " has no child " + name);
}

void AddBadge(engine::Scene& scene, skyhop::GameStartWindow& start, skyhop::RewardWindow& window) {
    GameObject& daily = Child(*start.MainUI, "Btn_OpenRewardWindow");
    // The component sits on the button and merely points to the mark, so the mark can be inactive
    // without its own state deciding whether the component is active.
    auto& badge = daily.AddComponent<skyhop::RewardBadge>();
    badge.mark = &AddDecoration(scene, daily, "GiftWaits", "badge_dot", kTopRight, kBadgePosition,
                                {kBadgeSize, kBadgeSize})
                      .gameObject();
    window.badge = &badge;
}

} // namespace

skyhop::RewardWindow& BuildRewardWindow(engine::Scene& scene, skyhop::GameStartWindow& start,
                                        const GameConfig& config) {
    const PopUp popUp = AddPopUp(scene, start.gameObject(), kRewardWindowName, "Daily gift");
    GameObject& object = popUp.window;
    auto& window = object.AddComponent<skyhop::RewardWindow>();
    window.coinNumber = config.coinNumber;
    // The lambda refers to the component itself, not to a local variable, so it stays valid after
    // this function returns for as long as the component exists.
    popUp.close.onClick.Subscribe([&window] { window.Btn_CloseSelf(); });

    window.objParent = &AddFullPanel(scene, object, "Days");
    for (int i = 0; i < skyhop::RewardWindow::kDays; ++i) {
        const bool top = i < kTopRowCells;
        const int inRow = top ? i : i - kTopRowCells;
        // The middle index of each row, which centres it on x = 0. Four cells give 215 * (0 - 1.5)
        // = -322.5 up to 322.5; three cells give -215, 0 and 215. Changing the number of cells in
        // a row means changing this value too.
        const float rowCentre = top ? 1.5f : 1.0f;
        AddDayCell(scene, *window.objParent, i + 1,
                   {kCellStep * (static_cast<float>(inRow) - rowCentre), top ? kTopRowY : kBottomRowY});
    }
    window.rewardBtn =
        &AddButton(scene, object, "Btn_ReviceButtonBtn", "button_green", "Claim", {0, kClaimY}, kClaimSize);
    window.rewardBtn->onClick.Subscribe([&window] { window.Btn_ReviceButtonBtn(); });
    // Takes the same place as the claim button, so the two must not be shown together.
    engine::Text& taken = AddLabel(scene, object, "AlreadyReceiveTxt", "Come back tomorrow!", kCentre,
                                   {0, kClaimY}, {800, 120}, 64);
    taken.color = kHeadingInk;
    window.AlreadyReceiveTxt = &taken.gameObject();
    // Sums every configured amount, so the coin numbers must be copied into the window before this
    // point.
    const int total = std::accumulate(window.coinNumber.begin(), window.coinNumber.end(), 0);
    const std::string totalText = "Seven days in a row: " + std::to_string(total) + " coins";
    AddLabel(scene, object, "Total", totalText.c_str(), kCentre, {0, kTotalY}, {800, 70}, 44).color =
        kFaintInk;

    AddBadge(scene, start, window);
    window.CheckLayout();
    object.SetActive(false);
    return window;
}

} // namespace scene
