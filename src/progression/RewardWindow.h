#pragma once

#include "engine/LocalTime.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Wiring.h"

#include <array>
#include <optional>

namespace engine {
class Button;
class GameObject;
class KeyValueStore;
} // namespace engine

namespace skyhop {

class RewardBadge;

// The daily sign-in: seven day cells, one claim a calendar day; the cycle starts again after the seventh
// claim or 48 hours without one. Today is read each time the window is shown, so a game left open past
// midnight offers the new day; a clock that reads an earlier date than the last claim offers nothing until
// that date has passed, so turning the clock back and forth pays no extra claim. Each cell is an image whose
// colour marks its state.
class RewardWindow : public engine::Component {
public:
    static constexpr int kDays = 7;
    // Each cell's parts: the day's title, the claimed mark and the reward, whose amount is its child.
    static constexpr engine::ChildSlot kTitle{2, "Title"};
    static constexpr engine::ChildSlot kClaimed{3, "Claimed"};
    static constexpr engine::ChildSlot kReward{4, "Reward"};
    static constexpr engine::ChildSlot kAmount{0, "Amount"};

    std::array<int, kDays> coinNumber{}; // each day's coins, day 1 first, from the set-up data
    int signIndex = 0;
    engine::Button* rewardBtn = nullptr;
    engine::GameObject* AlreadyReceiveTxt = nullptr;
    engine::GameObject* objParent = nullptr; // the seven cells, cell 0 first
    bool todayIsAlreadySign = false;
    RewardBadge* badge = nullptr; // the start screen's "a gift waits" mark

    // The last claim as stored; nullopt when there is none or its text cannot be read.
    static std::optional<engine::LocalDateTime> StoredLastClaim(const engine::KeyValueStore& store);
    // Whether the window would offer a claim today.
    static bool GiftWaits(const engine::KeyValueStore& store, const engine::LocalDateTime& today);

    // Every cell holds its parts where the window looks for them; throws engine::LayoutError.
    void CheckLayout() const;

    void OnEnable() override;

    void Init();
    void IsBoolAlreadySigned();
    bool NeedClean();
    void ChangeReceiveNumberColor();
    // One grouped write of the balance, the count and the date; nothing on a second claim or an index outside
    // the seven cells.
    void Btn_ReviceButtonBtn();
    void Btn_CloseSelf();
    void InvokeCloseWindow();

private:
    void LogClockBehindOnce();

    engine::LocalDateTime Today;
    engine::LocalDateTime LastDay;
    bool claimed_ = false; // LastDay is a claim read from the store, not the stand-in for none
    bool clockBehindLogged_ = false;
    engine::Color notSignInColor{1, 0.92941177f, 0.7764706f, 1};
    engine::Color todayColor{1, 0.9843137f, 0.5803922f, 1};
    engine::Color receivedColor{1, 0.827451f, 0.57254905f, 1};
};

} // namespace skyhop
