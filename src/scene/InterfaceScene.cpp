#include "scene/InterfaceScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/SpriteNames.h"
#include "scene/Widgets.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "ui/UIstartGameAni.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;
using sprites::kHeroSprites;
using namespace widgets;

skyhop::GameAndPauseWindow& BuildHud(engine::Scene& scene, GameObject& canvas) {
    GameObject& object = scene.CreateObject(kHudName, &canvas);
    object.AddComponent<engine::RectTransform>().StretchToParent();
    auto& hud = object.AddComponent<skyhop::GameAndPauseWindow>();
    AddImage(scene, object, "CoinIcon", "icon_coin", kTopLeft, {40, -40}, {100, 100}).raycastTarget = false;
    hud.coinNumberTxt = &AddLabel(scene, object, "CoinNumber", "0", kTopLeft, {160, -40}, {300, 100}, 72);
    hud.coinNumberTxt->alignment = engine::TextAlign::Left;
    hud.scoreTxt = &AddLabel(scene, object, "Score", "0", kTop, {0, -40}, {500, 120}, 96);
    object.SetActive(false);
    return hud;
}

// Child 0 the panel with the run's numbers and the two buttons, child 1 the title resting at posY.
skyhop::OverWindow& BuildOverWindow(engine::Scene& scene, GameObject& canvas, const GameConfig& config) {
    GameObject& object = scene.CreateObject(kOverWindowName, &canvas);
    object.AddComponent<engine::RectTransform>().StretchToParent();
    auto& window = object.AddComponent<skyhop::OverWindow>();
    window.aniTime = config.overWindowAniTime;
    window.posY = config.overWindowPosY;

    GameObject& panel = AddImage(scene, object, "Panel", "panel", kCentre, {0, 0}, {900, 1200}).gameObject();
    constexpr Vec2 kRow{700, 110};
    AddLabel(scene, panel, "ScoreTitle", "Score", kCentre, {0, 430}, kRow, 60);
    window.thisScore = &AddLabel(scene, panel, "Score", "0", kCentre, {0, 320}, kRow, 110);
    AddLabel(scene, panel, "BestTitle", "Best", kCentre, {0, 180}, kRow, 60);
    window.bestScore = &AddLabel(scene, panel, "Best", "0", kCentre, {0, 80}, kRow, 80);
    AddLabel(scene, panel, "RunCoinsTitle", "Coins", kCentre, {0, -50}, kRow, 60);
    window.thisCoinNumber = &AddLabel(scene, panel, "RunCoins", "0", kCentre, {0, -150}, kRow, 80);
    window.refreshUIObjs.push_back(panel.GetComponent<engine::RectTransform>());
    AddButton(scene, panel, "Btn_RestartGame", "button_green", "Again", {0, -320})
        .onClick.Subscribe([&window] { window.Btn_RestartGame(); });
    AddButton(scene, panel, "Btn_ReturnHome", "button_orange", "Home", {0, -480})
        .onClick.Subscribe([&window] { window.Btn_ReturnHome(); });

    AddLabel(scene, object, "Title", "Game Over", kCentre, {0, config.overWindowPosY}, {900, 160}, 120)
        .color = kWhite;
    object.SetActive(false);
    return window;
}

// Child 0 holds the coin icon and, as its child 1, the balance, so the layout can follow the number.
skyhop::CoinWindow& BuildCoinWindow(engine::Scene& scene, GameObject& canvas) {
    GameObject& object = scene.CreateObject(kCoinWindowName, &canvas);
    object.AddComponent<engine::RectTransform>().AnchorAt(kTopRight, {-30, -30}, {420, 130});
    auto& window = object.AddComponent<skyhop::CoinWindow>();
    GameObject& counter =
        AddImage(scene, object, "Counter", "toast_bg", kCentre, {0, 0}, {420, 130}).gameObject();
    counter.GetComponent<engine::Image>()->raycastTarget = false;
    AddImage(scene, counter, "Icon", "icon_coin", {0, 0.5f}, {15, 0}, {100, 100}).raycastTarget = false;
    window.coinNumber = &AddLabel(scene, counter, "Balance", "0", {1, 0.5f}, {-30, 0}, {270, 100}, 68);
    window.coinNumber->alignment = engine::TextAlign::Right;
    window.coinNumber->color = kWhite;
    return window;
}

// Until the start screen is built: a button that starts a run, with the title and the chosen hero above it.
skyhop::UIstartGameAni& BuildStartButton(engine::Scene& scene, GameObject& canvas) {
    engine::Button& button = AddButton(scene, canvas, kStartButtonName, "button_green", "Play", {0, -420});
    GameObject& object = button.gameObject();
    button.onClick.Subscribe([&object] {
        skyhop::GameManager::Instance()->RestartGame(0);
        object.SetActive(false);
    });
    AddImage(scene, object, "Title", "title_logo", kCentre, {0, 940}, {900, 400}).raycastTarget = false;
    engine::Image& hero =
        AddImage(scene, object, "Hero", kHeroSprites.front().c_str(), kCentre, {0, 420}, {360, 360});
    hero.raycastTarget = false;
    auto& picture = hero.gameObject().AddComponent<skyhop::UIstartGameAni>();
    picture._image = &hero;
    picture.players = kHeroSprites;
    return picture;
}

} // namespace

skyhop::UIstartGameAni& BuildInterface(engine::Scene& scene, const GameConfig& config,
                                       skyhop::GUIManager& ui) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    ui.GameWindow = &BuildHud(scene, canvas);
    ui.OverWindow = &BuildOverWindow(scene, canvas, config);
    ui.CoinWindow = &BuildCoinWindow(scene, canvas);
    return BuildStartButton(scene, canvas);
}

} // namespace scene
