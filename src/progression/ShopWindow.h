#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Wiring.h"
#include "player/DataManger.h"

#include <array>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace skyhop {

class PageView;

// The hero shop: one carousel page per hero, in hero order. Buys the hero on show with coins and chooses an
// owned one to play. The in-use tick (usedSign_1) lies on the page of the hero in use, the ribbon
// (usedSign_2) where the buy and choose buttons are.
class ShopWindow : public engine::Component {
public:
    // Under playersParent each page's locked look and its picture of an owned hero; under tabObj each tab's
    // mark of a page not on show.
    static constexpr engine::ChildSlot kLockedLook{1, "Locked"};
    static constexpr engine::ChildSlot kOwnedPicture{2, "Picture"};
    static constexpr engine::ChildSlot kTabMark{1, "Mark"};

    static constexpr float kAutoSlipDelay = 0.6f;
    static constexpr float kCloseDelay = 0.3f;

    std::array<int, kHeroCount> IsHaveThisPlayer{}; // 1 owned
    skyhop::PageView* PageView = nullptr;
    engine::GameObject* tabObj = nullptr;
    engine::Button* btnChoose = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Text* btnBuyPrice = nullptr; // the price written on the buy button
    engine::GameObject* usedSign_1 = nullptr;
    engine::GameObject* usedSign_2 = nullptr;
    engine::GameObject* playersParent = nullptr;
    int currentPlayerUsedIndex = 0;
    int currentPage = 0;
    engine::Button* leftPage = nullptr;
    engine::Button* rightPage = nullptr;
    engine::GameObject* buyPlayerEffect = nullptr; // template whose particle effects stop by themselves
    std::array<int, kHeroCount> playerPrice{};     // by hero index, from the set-up data

    // Every page and tab holds its parts where the shop looks for them; throws engine::LayoutError.
    void CheckLayout() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SwitchTab(int number);
    void SwitchBtnState(int number);
    void Btn_BuyNewPlayer();
    void Btn_SwitchPlayer();
    void Btn_CloseShopWindow();
    // The per-hero keys, a record of its own that neither buying nor choosing reads or writes.
    bool IsHeroHave(int id) const;
    void AddHero(int id);
    void AutoSlip();
    void CloseInvoke();

    int PriceOf(int hero) const { return playerPrice[static_cast<std::size_t>(hero)]; }
    // The purchase burst while it plays.
    engine::GameObject* BuyEffect() const { return buyEffect.Get(); }

private:
    void GetPlayerIsHaveState();
    void SetPlayerIsHave();
    void ShowOwnedLooks();
    void PlaceUsedTick();
    void ShowBuyEffect();
    void RemoveBuyEffect();
    engine::Routine DestroyEffect(engine::ObjectHandle effect);
    void PlayBoughtAnimation(engine::GameObject& picture);

    engine::ObjectHandle buyEffect;
    bool closing = false;
};

// Whether a page or stored index names one of the heroes.
inline bool IsHeroIndex(int index) {
    return index >= 0 && index < kHeroCount;
}

} // namespace skyhop
