/*
 * Runs the hero shop, with one carousel page per hero: buying, choosing the hero in use, and
 * drawing each page to match. IsHaveThisPlayer is the working copy of ownership, loaded by Start
 * and written back as a row of digits on a purchase. SwitchBtnState redraws the controls from that
 * array, currentPage and currentPlayerUsedIndex, so buying and choosing update those first and
 * call it afterwards. Closing is delayed and can be called off by opening the shop again.
 */
#include "progression/ShopWindow.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/Log.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slide.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "progression/PageView.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GameStartWindow.h"
#include "ui/TipsWindow.h"
#include "ui/UIstartGameAni.h"

#include <algorithm>
#include <variant>

namespace skyhop {
namespace {

// Stands in when nothing is stored: hero 0 owned, the others not.
constexpr const char* kDefaultOwnership = "100000";
constexpr float kPopInTime = 0.2f;
constexpr float kBoughtTime = 0.35f;
constexpr float kBoughtScale = 5;
constexpr float kBoughtTurn = 120; // degrees
constexpr float kShakeTime = 1;
constexpr float kShakeStrength = 10;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;
const engine::Vec3 kBuyEffectPosition{0, 2, 0};
const engine::Vec3 kFullScale{1, 1, 1};
constexpr const char* kAlreadyOwned = "Don't be fooling around, you already have this hero.";
constexpr const char* kAlreadyOwnedLog = "您已经拥有这个英雄了，别捣乱";

// Shown first, then grown from nothing to full size, whatever scale the object had before.
void PopIn(engine::GameObject& object, float duration) {
    object.SetActive(true);
    object.scene().Tweens().Scale(object, kFullScale, duration).From(engine::Vec3{0, 0, 0}).Decorative();
}

void SetChildShown(engine::GameObject& parent, engine::ChildSlot child, bool shown) {
    engine::ChildAt(parent, child).SetActive(shown);
}

// Well formed: one 0 or 1 per hero, hero 0 owned.
bool IsOwnershipText(const std::string& text) {
    // The length is tested first, so front() is not called on an empty text. "100100" passes;
    // "010000" fails on hero 0 and "10000" on its length.
    return text.size() == static_cast<std::size_t>(kHeroCount) && text.front() == '1' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

// Text gets quotes so that the warning tells the text "100000" from the integer 100000.
std::string Describe(const engine::KeyValueStore::Value& value) {
    if (const int* number = std::get_if<int>(&value)) return "the integer " + std::to_string(*number);
    return "\"" + std::get<std::string>(value) + "\"";
}

} // namespace

void ShopWindow::CheckLayout() const {
    for (const engine::GameObject* page : engine::Wired(playersParent, gameObject()).Children()) {
        engine::ChildAt(*page, kLockedLook);
        engine::ChildAt(*page, kOwnedPicture);
    }
    for (const engine::GameObject* tab : engine::Wired(tabObj, gameObject()).Children())
        engine::ChildAt(*tab, kTabMark);
}

void ShopWindow::OnEnable() {
    // Calls off a close still waiting from before: CloseInvoke finds the flag down and leaves the
    // window shown.
    closing = false;
    engine::SlideIn(*GetComponent<engine::RectTransform>(), {0, 0}, engine::ScreenEdge::Right,
                    GUIManager::Required(*this).windowAniTime);
    Invoke(&ShopWindow::AutoSlip, kAutoSlipDelay);
}

// The burst's removal waits frame by frame and ends with the window, so the burst goes with it.
void ShopWindow::OnDisable() {
    RemoveBuyEffect();
}

void ShopWindow::Start() {
    // Ownership has to be loaded first, because SwitchBtnState below draws the pages from it.
    GetPlayerIsHaveState();
    SwitchTab(0);
    const int chosen = DataManger::Required(*this).playerIndex;
    // A stored choice outside the hero range falls back to hero 0, since PlaceUsedTick uses the
    // index to find a page.
    currentPlayerUsedIndex = IsHeroIndex(chosen) ? chosen : 0;
    PlaceUsedTick();
    SwitchBtnState(0);
}

// A record that is not one 0 or 1 per hero is read digit by digit and left as it is until the next purchase
// writes it whole.
void ShopWindow::GetPlayerIsHaveState() {
    const engine::KeyValueStore& store = scene().Store();
    const auto stored = store.AllEntries().find(keys::kPlayerHaveState);
    const bool present = stored != store.AllEntries().end();
    const std::string text = present ? store.GetString(keys::kPlayerHaveState) : kDefaultOwnership;
    // Cleared first so that heroes beyond the end of a short text count as not owned. For example,
    // "1012" gives heroes 0 and 2: the digit 2 is not a 1, and heroes 4 and 5 have no digit.
    IsHaveThisPlayer.fill(0);
    for (std::size_t i = 0; i < std::min(text.size(), IsHaveThisPlayer.size()); ++i)
        IsHaveThisPlayer[i] = text[i] == '1' ? 1 : 0;
    // Whatever the record says, hero 0 stays owned, so there is a hero to fall back on.
    IsHaveThisPlayer[0] = 1;
    // Only a stored record can be malformed; testing present first also keeps the end iterator
    // from being read.
    if (present && !(std::holds_alternative<std::string>(stored->second) && IsOwnershipText(text))) {
        engine::Warn("shop: \"PlayerHaveState\" holds " + Describe(stored->second) +
                     ", not six digits 0 or 1; heroes marked 1 count as owned, hero 0 always, and the next "
                     "purchase writes six digits");
    }
}

// Writes the whole array in hero order, so owning heroes 0 and 3 gives "100100". The array must
// already hold the new purchase.
void ShopWindow::SetPlayerIsHave() {
    std::string text;
    for (const int owned : IsHaveThisPlayer)
        text += owned == 1 ? '1' : '0';
    scene().Store().SetString(keys::kPlayerHaveState, text);
}

void ShopWindow::SwitchTab(int number) {
    // The mark belongs on the tabs that are not selected: all get it, then the chosen one loses
    // it. A number without a tab leaves every tab marked.
    for (engine::GameObject* tab : tabObj->Children())
        SetChildShown(*tab, kTabMark, true);
    if (engine::GameObject* shown = tabObj->Child(number)) SetChildShown(*shown, kTabMark, false);
}

// Every page wears its own look, so a drag slides each hero by as it is.
void ShopWindow::ShowOwnedLooks() {
    for (int hero = 0; hero < kHeroCount; ++hero) {
        const bool owned = IsHaveThisPlayer[static_cast<std::size_t>(hero)] == 1;
        engine::GameObject& page = engine::WiredChild(*playersParent, hero);
        SetChildShown(page, kLockedLook, !owned);
        SetChildShown(page, kOwnedPicture, owned);
    }
}

// The tick rides on the page of the hero in use, so it shows there wherever the carousel stands.
void ShopWindow::PlaceUsedTick() {
    usedSign_1->SetParent(&engine::WiredChild(*playersParent, currentPlayerUsedIndex), false);
    usedSign_1->SetActive(true);
}

// Draws the controls for one page. Everything that depends on ownership is hidden first, then one
// of three cases applies: not owned shows the buy button with its price, owned but not in use
// shows the choose button, and in use shows the ribbon and the tick. An index outside the heroes
// changes nothing, currentPage included.
void ShopWindow::SwitchBtnState(int number) {
    if (!IsHeroIndex(number)) return;
    currentPage = number;
    // The arrows disappear at the ends: no left one on page 0, no right one on the last hero.
    leftPage->gameObject().SetActive(currentPage > 0);
    rightPage->gameObject().SetActive(currentPage < kHeroCount - 1);
    btnBuy->gameObject().SetActive(false);
    btnChoose->gameObject().SetActive(false);
    usedSign_2->SetActive(false);
    ShowOwnedLooks();

    if (IsHaveThisPlayer[static_cast<std::size_t>(number)] != 1) {
        engine::Log("这个英雄没有");
        if (btnBuyPrice != nullptr) btnBuyPrice->text = std::to_string(PriceOf(number));
        PopIn(btnBuy->gameObject(), kPopInTime);
        return;
    }
    engine::Log("有这个英雄");
    if (number != currentPlayerUsedIndex) {
        PopIn(btnChoose->gameObject(), kPopInTime);
        return;
    }
    // The ribbon unfolds upward from its own width; the tick pops in.
    usedSign_2->SetActive(true);
    // Just x and z are taken from the current scale; y starts at 0, so a height left partway by an
    // earlier unfolding does not matter.
    const engine::Vec3 scale = usedSign_2->transform().LocalScale();
    scene()
        .Tweens()
        .Scale(*usedSign_2, kFullScale, kPopInTime)
        .From(engine::Vec3{scale.x, 0, scale.z})
        .Decorative();
    PopIn(*usedSign_1, kPopInTime);
}

// Buys the hero on the current page. An owned hero gets a tip and costs nothing. Otherwise
// payment, ownership and its record follow in that order, and the page is redrawn after the batch
// has closed. The bought hero is not put to use; that takes Btn_SwitchPlayer.
void ShopWindow::Btn_BuyNewPlayer() {
    if (!IsHeroIndex(currentPage)) return;
    const auto page = static_cast<std::size_t>(currentPage);
    GUIManager& ui = GUIManager::Required(*this);
    if (IsHaveThisPlayer[page] == 1) {
        ui.TipsWindow->PlayTips(kAlreadyOwned);
        ui.TipsWindow->PlayTipsDebug(kAlreadyOwnedLog);
        return;
    }
    AudioManager& audio = AudioManager::Required(*this);
    // Plays for every attempt, before it is known whether the payment goes through.
    audio.PlayAudio(clips::kBuyTried, false);
    {
        // The coins paid and the hero owned reach the store together or not at all.
        engine::KeyValueStore::Batch purchase(scene().Store());
        // A refused payment leaves here, before the effect, the array or the ownership record is
        // touched.
        if (!ui.PaymentCoin(playerPrice[page])) return;
        ShowBuyEffect();
        ui.TipsWindow->PlayTipsDebug("恭喜您获得了新的英雄，编号为 " + std::to_string(currentPage));
        ui.TipsWindow->PlayTipsDebug("花费的金额为 " + std::to_string(playerPrice[page]));
        audio.PlayAudio(clips::kUiBuy, true);
        IsHaveThisPlayer[page] = 1;
        SetPlayerIsHave();
    }
    SwitchBtnState(currentPage);
    // Comes after SwitchBtnState, which turns the owned picture on; before that the page still
    // wore its locked look.
    PlayBoughtAnimation(engine::ChildAt(engine::WiredChild(*playersParent, currentPage), kOwnedPicture));
}

void ShopWindow::ShowBuyEffect() {
    // Keeps to one burst at a time: a second purchase replaces the first one's burst.
    RemoveBuyEffect();
    engine::GameObject& copy = scene().Instantiate(*buyPlayerEffect, kBuyEffectPosition);
    copy.transform().SetRotation(0);
    // The template waits hidden; its copy plays when shown.
    copy.SetActive(true);
    buyEffect = copy.Handle();
    // The routine gets its own copy of the handle, so it keeps watching this burst even after
    // buyEffect points to a later one.
    if (gameObject().ActiveInHierarchy()) StartRoutine(DestroyEffect(buyEffect));
}

void ShopWindow::RemoveBuyEffect() {
    if (engine::GameObject* effect = buyEffect.Get()) Destroy(*effect);
    buyEffect = {};
}

engine::Routine ShopWindow::DestroyEffect(engine::ObjectHandle effect) {
    const auto playing = [effect] {
        const engine::GameObject* object = effect.Get();
        // A burst already removed by RemoveBuyEffect counts as finished, which ends the wait.
        if (object == nullptr || object->IsDestroyed()) return false;
        const auto bursts = object->GetComponents<engine::ParticleEffect>();
        // False for an object without any particle effect, so such a copy is removed at the first
        // check.
        return std::any_of(bursts.begin(), bursts.end(),
                           [](const auto* burst) { return !burst->IsStopped(); });
    };
    while (playing())
        co_await engine::WaitForFrame{};
    // Looked up again, because the object may have gone while the routine waited.
    if (engine::GameObject* object = effect.Get()) Destroy(*object);
}

// Lands big and turned, then shakes in place.
void ShopWindow::PlayBoughtAnimation(engine::GameObject& picture) {
    engine::TweenSystem& tweens = scene().Tweens();
    // Size goes from 5 to 1 while the turn goes from 120 degrees to 0, both in 0.35 seconds. The
    // shake hangs on the end of the turn, so it starts when the picture has landed.
    tweens.Scale(picture, kFullScale, kBoughtTime)
        .From(engine::Vec3{kBoughtScale, kBoughtScale, kBoughtScale});
    engine::GameObject* shaken = &picture;
    engine::Random* random = &this->random();
    tweens.Rotate(picture, 0, kBoughtTime).From(kBoughtTurn).OnComplete([shaken, random, &tweens] {
        // A picture without a RectTransform lands but does not shake, as the shake moves the
        // anchored position.
        if (auto* rect = shaken->GetComponent<engine::RectTransform>())
            tweens.ShakeAnchorPos(*rect, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true,
                                  *random);
    });
}

void ShopWindow::Btn_SwitchPlayer() {
    if (!IsHeroIndex(currentPage) || IsHaveThisPlayer[static_cast<std::size_t>(currentPage)] != 1) return;
    AudioManager::Required(*this).PlayAudio(clips::kUiSelect, true);
    // Stored before GetPlayerIndex and SwitchPlayerAni are called, so the store already holds the
    // new choice when they run.
    scene().Store().SetInt(keys::kPlayerIndex, currentPage);
    // Set before the next two calls, which read it: the tick moves to this page, and
    // SwitchBtnState takes the in-use case.
    currentPlayerUsedIndex = currentPage;
    PlaceUsedTick();
    SwitchBtnState(currentPage);
    DataManger::Required(*this).GetPlayerIndex();
    GameManager::Required(*this).playerAniScript->SwitchPlayerAni();
}

void ShopWindow::Btn_CloseShopWindow() {
    // Must be up before the delayed CloseInvoke runs, or the window would stay shown.
    closing = true;
    engine::SlideOut(*GetComponent<engine::RectTransform>(), {0, 0}, engine::ScreenEdge::Right,
                     GUIManager::Required(*this).windowAniTime);
    PlayClick();
    GUIManager::Required(*this).StartWindow->OpenGameStartMainInfo();
    Invoke(&ShopWindow::CloseInvoke, kCloseDelay);
}

// Reads an integer kept under a key of its own for each id, not the digit row behind
// IsHaveThisPlayer. Pages and buttons therefore do not follow it, and a purchase here does not set
// it.
bool ShopWindow::IsHeroHave(int id) const {
    return scene().Store().GetInt(keys::PlayerHaveStateOf(id), 0) == 1;
}

void ShopWindow::AddHero(int id) {
    scene().Store().SetInt(keys::PlayerHaveStateOf(id), 1);
}

void ShopWindow::AutoSlip() {
    // Takes the hero in use at the time it runs, not when the delay began. The carousel gets there
    // page by page, and does not move if it already stands on that page.
    PageView->AutoSlippage(currentPlayerUsedIndex);
}

// A shop opened again while it slid out stays open.
void ShopWindow::CloseInvoke() {
    if (closing) gameObject().SetActive(false);
}

} // namespace skyhop
