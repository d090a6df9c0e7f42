#include "scene/InterfaceScene.h"

#include "devpanel/TestUI.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DrawOrder.h"
#include "progression/RewardWindow.h"
#include "progression/ShopWindow.h"
#include "scene/DevPanelScene.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "scene/GuideScene.h"
#include "scene/RewardScene.h"
#include "scene/SettingsScene.h"
#include "scene/ShopScene.h"
#include "scene/SpriteNames.h"
#include "scene/Widgets.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/GameStartWindow.h"
#include "ui/OverWindow.h"
#include "ui/SettingWindow.h"
#include "ui/TipsWindow.h"
#include "ui/UIstartGameAni.h"

#include <utility>

namespace scene {
namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using sprites::kHeroSprites;
using namespace widgets;

// The start screen's closing: the title block flies up and fades while the main block drops away. The
// length is a run's start delay.
constexpr float kStartCloseTime = 0.6f;
constexpr float kTitleRest = -170;   // below the top edge
constexpr float kTitleGone = 900;    // above the top edge, out of view
constexpr float kTitleDip = -200;    // a short dip before the flight
constexpr float kMainUIGone = -2600; // wholly below the bottom edge of any portrait canvas up to 9:23
constexpr float kMainUIHop = 50;
constexpr float kWindUp = 0.15f; // share of the closing spent on the dip and the hop

// The hero leaping in the emblem, from the emblem's middle.
constexpr Vec2 kLeapingHeroPosition{-36, 72};
constexpr Vec2 kLeapingHeroSize{228, 228};
constexpr float kLeapingHeroTurn = 12; // degrees, leaning into the leap

// The hero's idle bounce on the start screen.
constexpr float kBounceTime = 1.0f;
constexpr float kHeroFloor = 30; // the hero's feet above its spot's bottom edge
constexpr float kHeroJump = 100;
constexpr Vec2 kHeroSize{360, 360};

// The toast pops in, holds and fades.
constexpr float kToastTime = 2.0f;
constexpr float kToastPopIn = 0.15f;
constexpr float kToastSettle = 0.25f;
constexpr float kToastFadeStart = 1.6f;
constexpr float kToastY = -520;
constexpr float kToastRise = 30;

// The pause panel: its title, two switch rows and two buttons.
constexpr Vec2 kPausePanelSize{780, 1100};
constexpr Vec2 kPauseRowSize{680, 125};

// The coin counters fit between a screen's corner and the score at the top centre.
constexpr Vec2 kCounterSize{340, 120};
constexpr float kRoundButton = 170;
// Round buttons in the top corners; at game over the coin counter takes the pause button's corner.
constexpr float kCornerButton = 120;
constexpr float kCaptionFont = 44;
constexpr float kTopBarHeight = 180;
constexpr float kTopBarEdge = 6;
const Color kTopBarColour{0.16f, 0.27f, 0.43f, 1};
const Color kTopBarEdgeColour{0.08f, 0.14f, 0.24f, 1};
constexpr float kBigCaptionFont = 92;

Vec3 Squash(float x, float y) {
    return {x, y, 1};
}

AnimationClip Clip(const char* name, float length, bool loop, std::vector<AnimationTrack> tracks) {
    return AnimationClip{name, length, loop, std::move(tracks)};
}

AnimationTrack FadeOut(const char* path, Color colour, float from, float to) {
    Color gone = colour;
    gone.a = 0;
    return AnimationTrack::Colour(path, {{0, colour}, {from, colour}, {to, gone}});
}

engine::Button& AddBigButton(engine::Scene& scene, GameObject& parent, const char* name, const char* sprite,
                             const char* text, Vec2 position, Vec2 size, float fontSize) {
    engine::Button& button = AddButton(scene, parent, name, sprite, text, position, size);
    button.gameObject().Child(0)->GetComponent<engine::Text>()->fontSize = fontSize;
    return button;
}

// A round icon button with its name written below it.
engine::Button& AddCaptionedButton(engine::Scene& scene, GameObject& parent, const char* name,
                                   const char* icon, const char* caption, Vec2 position) {
    engine::Button& button = AddIconButton(scene, parent, name, icon, kCentre, position, kRoundButton);
    AddLabel(scene, button.gameObject(), "Caption", caption, kBottom, {0, -64}, {300, 60}, kCaptionFont);
    return button;
}

// Child 0 of the start screen: the emblem, the chosen hero leaping over its platforms, with the game's name
// below it.
GameObject& BuildTitleBlock(engine::Scene& scene, GameObject& window, engine::Image*& leapingHero) {
    GameObject& block = AddPanel(scene, window, "TitleBlock", kTop, {0, kTitleRest}, {960, 600});
    GameObject& logo =
        AddDecoration(scene, block, "Logo", "title_logo", kTop, {0, 0}, {900, 400}).gameObject();
    leapingHero = &AddDecoration(scene, logo, "Hero", kHeroSprites.front().c_str(), kCentre,
                                 kLeapingHeroPosition, kLeapingHeroSize);
    leapingHero->transform().SetLocalScale({-1, 1, 1}); // facing right, up the trail of puffs
    leapingHero->transform().SetLocalRotation(kLeapingHeroTurn);
    AddLabel(scene, block, "NameShadow", "SkyHop", kBottom, {8, 2}, {960, 200}, 170).color = kInk;
    AddLabel(scene, block, "Name", "SkyHop", kBottom, {0, 10}, {960, 200}, 170).color = kWhite;

    const float dip = kStartCloseTime * kWindUp;
    auto& close = block.AddComponent<engine::Animation>();
    close.clips.push_back(Clip(
        "TitleFlyAway", kStartCloseTime, false,
        {AnimationTrack::LocalPosition(
             "", {{0, {0, kTitleRest, 0}}, {dip, {0, kTitleDip, 0}}, {kStartCloseTime, {0, kTitleGone, 0}}}),
         FadeOut("0", kWhite, dip, kStartCloseTime), FadeOut("0/0", kWhite, dip, kStartCloseTime),
         FadeOut("1", kInk, dip, kStartCloseTime), FadeOut("2", kWhite, dip, kStartCloseTime)}));
    return block;
}

// The chosen hero on its shadow, bouncing: squashed on landing, stretched on take-off.
GameObject& BuildHeroSpot(engine::Scene& scene, GameObject& mainUI, const skyhop::GameStartWindow& window,
                          skyhop::UIstartGameAni*& picture) {
    GameObject& spot = AddPanel(scene, mainUI, "HeroSpot", kCentre, {0, -110}, {480, 480});
    AddDecoration(scene, spot, "Shadow", "shadow", kBottom, {0, 10}, {300, 60});
    // A tap on the hero makes it squeak its bounce.
    engine::Image& hero =
        AddImage(scene, spot, "SoundPlay", kHeroSprites.front().c_str(), kBottom, {0, kHeroFloor}, kHeroSize);
    picture = &hero.gameObject().AddComponent<skyhop::UIstartGameAni>();
    picture->_image = &hero;
    picture->players = kHeroSprites;
    hero.gameObject().AddComponent<engine::Button>().onClick.Subscribe([&window, picture] {
        if (!window.IsClosing()) picture->SoundPlay();
    });

    const float up = kHeroFloor + kHeroJump;
    auto& idle = spot.AddComponent<engine::Animation>();
    idle.clips.push_back(
        Clip("HeroIdle", kBounceTime, true,
             {AnimationTrack::LocalPosition("1", {{0, {0, kHeroFloor, 0}},
                                                  {0.12f, {0, kHeroFloor, 0}},
                                                  {0.3f, {0, kHeroFloor + kHeroJump * 0.75f, 0}},
                                                  {0.5f, {0, up, 0}},
                                                  {0.7f, {0, kHeroFloor + kHeroJump * 0.75f, 0}},
                                                  {0.88f, {0, kHeroFloor, 0}},
                                                  {kBounceTime, {0, kHeroFloor, 0}}}),
              AnimationTrack::LocalScale("1", {{0, Squash(1.14f, 0.86f)},
                                               {0.12f, Squash(1.14f, 0.86f)},
                                               {0.22f, Squash(0.92f, 1.1f)},
                                               {0.5f, Squash(1, 1)},
                                               {0.82f, Squash(0.96f, 1.05f)},
                                               {0.9f, Squash(1.14f, 0.86f)},
                                               {kBounceTime, Squash(1.14f, 0.86f)}}),
              AnimationTrack::LocalScale("0", {{0, Squash(1.05f, 1)},
                                               {0.5f, Squash(0.6f, 0.7f)},
                                               {0.88f, Squash(1.05f, 1)},
                                               {kBounceTime, Squash(1.05f, 1)}})}));
    return spot;
}

// Child 1 of the start screen: the hero and every button; it drops away when a run starts and gives way to
// the shop.
GameObject& BuildMainUI(engine::Scene& scene, skyhop::GameStartWindow& window,
                        skyhop::UIstartGameAni*& picture) {
    GameObject& mainUI = AddFullPanel(scene, window.gameObject(), "MainUI");
    window.playerAni = BuildHeroSpot(scene, mainUI, window, picture).GetComponent<engine::Animation>();

    AddBigButton(scene, mainUI, kStartButtonName, "button_green", "PLAY", {0, -500}, {600, 200},
                 kBigCaptionFont)
        .onClick.Subscribe([&window] { window.Btn_StartGame(); });
    AddCaptionedButton(scene, mainUI, "Btn_OpenRewardWindow", "icon_signin", "Daily", {-300, -730})
        .onClick.Subscribe([&window] { window.Btn_OpenRewardWindow(); });
    AddCaptionedButton(scene, mainUI, "Btn_OpenShopWindow", "icon_shop", "Heroes", {0, -730})
        .onClick.Subscribe([&window] { window.Btn_OpenShopWindow(); });
    AddCaptionedButton(scene, mainUI, "Btn_OpenSettingWindow", "icon_settings", "Settings", {300, -730})
        .onClick.Subscribe([&window] { window.Btn_OpenSettingWindow(); });
    // Offered once the first-game prompt has been shown; the screen decides when it starts.
    engine::Button& guide =
        AddIconButton(scene, mainUI, "Btn_OpenGuide", "icon_guide", kTopLeft, {30, -30}, kCornerButton);
    guide.onClick.Subscribe([&window] { window.Btn_OpenGuide(); });
    window.guideBtn = &guide.gameObject();
    window.guideBtn->SetActive(false);

    const float hop = kStartCloseTime * kWindUp;
    auto& drop = mainUI.AddComponent<engine::Animation>();
    drop.clips.push_back(
        Clip("MainUIDrop", kStartCloseTime, false,
             {AnimationTrack::LocalPosition(
                  "", {{0, {0, 0, 0}}, {hop, {0, kMainUIHop, 0}}, {kStartCloseTime, {0, kMainUIGone, 0}}}),
              FadeOut("0/0", kWhite, hop, kStartCloseTime), FadeOut("0/1", kWhite, hop, kStartCloseTime)}));
    return mainUI;
}

skyhop::GameStartWindow& BuildStartWindow(engine::Scene& scene, GameObject& canvas,
                                          skyhop::UIstartGameAni*& picture) {
    GameObject& object = AddFullPanel(scene, canvas, kStartWindowName);
    auto& window = object.AddComponent<skyhop::GameStartWindow>();
    engine::Image* leapingHero = nullptr;
    window.startAniClose = BuildTitleBlock(scene, object, leapingHero).GetComponent<engine::Animation>();
    window.MainUI = &BuildMainUI(scene, window, picture);
    picture->leapingHero = leapingHero;
    window.startUpAni = window.MainUI->GetComponent<engine::Animation>();
    return window;
}

// A band across the whole width of its parent at height share y (0 the bottom, 1 the top), drawn in one
// colour, letting presses through.
GameObject& AddStrip(engine::Scene& scene, GameObject& parent, const char* name, float y, float height,
                     Color colour) {
    GameObject& strip = AddPanel(scene, parent, name, {0.5f, y}, {0, 0}, {0, height});
    auto& rect = *strip.GetComponent<engine::RectTransform>();
    rect.anchorMin = {0, y};
    rect.anchorMax = {1, y};
    auto& image = strip.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = false;
    return strip;
}

// A dark pill at the top of the screen holding a value.
GameObject& AddCounterPill(engine::Scene& scene, GameObject& parent, const char* name, Vec2 anchor,
                           Vec2 position, Vec2 size) {
    return AddDecoration(scene, parent, name, "counter_bg", anchor, position, size).gameObject();
}

// A row of the pause panel: icon, name and the switch, its picture kept for the HUD to show the value.
engine::Button& AddPauseSwitch(engine::Scene& scene, GameObject& panel, const char* row, const char* name,
                               const char* icon, const char* label, float y, engine::Image*& picture) {
    GameObject& card =
        AddDecoration(scene, panel, row, "guide_card", kCentre, {0, y}, kPauseRowSize).gameObject();
    AddDecoration(scene, card, "Icon", icon, kCentre, {-250, 0}, {90, 90});
    AddLabel(scene, card, "Label", label, kCentre, {-20, 0}, {300, 100}, 60).alignment =
        engine::TextAlign::Left;
    picture = &AddImage(scene, card, name, "switch_on", kCentre, {230, 0}, {180, 90});
    return picture->gameObject().AddComponent<engine::Button>();
}

GameObject& BuildPauseWindow(engine::Scene& scene, skyhop::GameAndPauseWindow& hud) {
    GameObject& layer = AddDimmedLayer(scene, hud.gameObject(), kPauseWindowName);
    GameObject& panel =
        AddDecoration(scene, layer, "Panel", "panel_small", kCentre, {0, 0}, kPausePanelSize).gameObject();
    AddDecoration(scene, panel, "Icon", "icon_pause", kCentre, {0, 420}, {110, 110});
    AddLabel(scene, panel, "Title", "Paused", kCentre, {0, 300}, {700, 130}, 110);
    hud.open = "switch_on";
    hud.close = "switch_off";
    AddPauseSwitch(scene, panel, "MusicRow", "Btn_SwitchMusic", "icon_music", "Music", 150, hud.Music)
        .onClick.Subscribe([&hud] { hud.Btn_SwitchMusic(); });
    AddPauseSwitch(scene, panel, "SoundRow", "Btn_SwitchAudio", "icon_sound", "Sound", 10, hud.Audio)
        .onClick.Subscribe([&hud] { hud.Btn_SwitchAudio(); });
    AddButton(scene, panel, "Btn_ContinueGame", "button_green", "Continue", {0, -165})
        .onClick.Subscribe([&hud] { hud.Btn_ContinueGame(); });
    AddButton(scene, panel, "Btn_ReturnHome", "button_orange", "Home", {0, -330}).onClick.Subscribe([&hud] {
        hud.Btn_ReturnHome();
    });
    layer.SetActive(false);
    return layer;
}

GameObject& BuildFirstGamePrompt(engine::Scene& scene, skyhop::GameAndPauseWindow& hud) {
    GameObject& layer = AddDimmedLayer(scene, hud.gameObject(), kFirstGamePromptName);
    GameObject& panel =
        AddDecoration(scene, layer, "Panel", "panel_small", kCentre, {0, 0}, {868, 620}).gameObject();
    AddDecoration(scene, panel, "Icon", "icon_guide", kCentre, {0, 190}, {120, 120});
    AddLabel(scene, panel, "Question", "First time here?", kCentre, {0, 60}, {800, 110}, 80);
    AddLabel(scene, panel, "Offer", "Read the guide?", kCentre, {0, -40}, {800, 90}, 62);
    AddButton(scene, panel, kGuideNoButtonName, "button_orange", "No", {-190, -190}, {330, 110})
        .onClick.Subscribe([&hud] { hud.Btn_GuideNo(); });
    AddButton(scene, panel, "Btn_GuideYes", "button_green", "Yes", {190, -190}, {330, 110})
        .onClick.Subscribe([&hud] { hud.Btn_GuideYes(); });
    layer.SetActive(false);
    return layer;
}

// The labels and the pause button leave presses elsewhere to the run's controls.
skyhop::GameAndPauseWindow& BuildHud(engine::Scene& scene, GameObject& canvas) {
    GameObject& object = AddFullPanel(scene, canvas, kHudName);
    auto& hud = object.AddComponent<skyhop::GameAndPauseWindow>();

    // One solid bar across the top holds the counters and the pause button: the climb does not show through.
    GameObject& bar = AddStrip(scene, object, "TopBar", 1, kTopBarHeight, kTopBarColour);
    AddStrip(scene, bar, "Edge", 0, kTopBarEdge, kTopBarEdgeColour);

    GameObject& coins = AddCounterPill(scene, object, "CoinBar", kTopLeft, {30, -30}, kCounterSize);
    AddDecoration(scene, coins, "CoinIcon", "icon_coin", {0, 0.5f}, {15, 0}, {100, 100});
    hud.coinNumberTxt = &AddNumberLabel(scene, coins, "CoinNumber", {1, 0.5f}, {-24, 0}, {190, 100}, 72);
    hud.coinNumberTxt->alignment = engine::TextAlign::Left;
    hud.coinNumberTxt->color = kWhite;

    GameObject& score = AddCounterPill(scene, object, "ScoreBar", kTop, {0, -25}, {320, 130});
    hud.scoreTxt = &AddNumberLabel(scene, score, "Score", kCentre, {0, 0}, {300, 120}, 96);
    hud.scoreTxt->color = kWhite;

    engine::Button& pause =
        AddIconButton(scene, object, "Btn_PauseGame", "icon_pause", kTopRight, {-40, -30}, kCornerButton);
    pause.onClick.Subscribe([&hud] { hud.Btn_PauseGame(); });
    // In a run the arrow keys steer; Escape and a pad's Start pause.
    pause.focusable = false;
    hud.pauseButton = &pause.gameObject();

    hud.PauseWindow = &BuildPauseWindow(scene, hud);
    hud.OpenGuideWindow = &BuildFirstGamePrompt(scene, hud);
    object.SetActive(false);
    return hud;
}

// Child 0 the panel with the run's numbers and the two buttons, child 1 the title resting at posY.
skyhop::OverWindow& BuildOverWindow(engine::Scene& scene, GameObject& canvas, const GameConfig& config) {
    GameObject& object = AddDimmedLayer(scene, canvas, kOverWindowName);
    auto& window = object.AddComponent<skyhop::OverWindow>();
    window.aniTime = config.overWindowAniTime;
    window.posY = config.overWindowPosY;

    GameObject& panel = AddImage(scene, object, "Panel", "panel", kCentre, {0, 0}, {900, 1200}).gameObject();
    constexpr Vec2 kRow{700, 110};
    AddLabel(scene, panel, "ScoreTitle", "Score", kCentre, {0, 420}, kRow, 60);
    window.thisScore = &AddNumberLabel(scene, panel, "Score", kCentre, {0, 295}, {700, 160}, 130);
    AddLabel(scene, panel, "BestTitle", "Best", kCentre, {0, 165}, kRow, 60);
    window.bestScore = &AddNumberLabel(scene, panel, "Best", kCentre, {0, 70}, kRow, 84);
    // The run's coins in the same column as the score and the best, the coin beside their title.
    GameObject& coinsTitle =
        AddLabel(scene, panel, "CoinsTitle", "Coins", kCentre, {0, -30}, kRow, 60).gameObject();
    AddDecoration(scene, coinsTitle, "CoinIcon", "icon_coin", kCentre, {-140, 0}, {76, 76});
    window.thisCoinNumber = &AddNumberLabel(scene, panel, "RunCoins", kCentre, {0, -125}, {700, 100}, 84);
    window.refreshUIObjs.push_back(panel.GetComponent<engine::RectTransform>());
    AddButton(scene, panel, kRestartButtonName, "button_green", "Again", {0, -300})
        .onClick.Subscribe([&window] { window.Btn_RestartGame(); });
    AddButton(scene, panel, "Btn_ReturnHome", "button_orange", "Home", {0, -465})
        .onClick.Subscribe([&window] { window.Btn_ReturnHome(); });

    GameObject& title =
        AddDecoration(scene, object, "Title", "ribbon", kCentre, {0, config.overWindowPosY}, {820, 200})
            .gameObject();
    AddLabel(scene, title, "Label", "Game Over", kCentre, {0, 15}, {640, 130}, 96).color = kWhite;
    object.SetActive(false);
    return window;
}

// Child 0 holds the coin icon and, as its child 1, the balance, so the layout can follow the number.
skyhop::CoinWindow& BuildCoinWindow(engine::Scene& scene, GameObject& canvas) {
    GameObject& object = AddPanel(scene, canvas, kCoinWindowName, kTopRight, {-30, -30}, kCounterSize);
    auto& window = object.AddComponent<skyhop::CoinWindow>();
    GameObject& counter = AddCounterPill(scene, object, "Counter", kCentre, {0, 0}, kCounterSize);
    AddDecoration(scene, counter, "Icon", "icon_coin", {0, 0.5f}, {15, 0}, {100, 100});
    window.coinNumber = &AddNumberLabel(scene, counter, "Balance", {1, 0.5f}, {-28, 0}, {200, 100}, 64);
    window.coinNumber->alignment = engine::TextAlign::Right;
    window.coinNumber->color = kWhite;
    return window;
}

// A burst of coins where the payment is taken; it stops by itself, so its copy can be removed.
GameObject& BuildPaymentEffect(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("PaymentEffect");
    auto& burst = object.AddComponent<engine::ParticleEffect>();
    burst.sprite = "particle_coin";
    burst.sortingOrder = skyhop::draw::kEffects;
    burst.aboveInterface = true; // payments happen in the shop, which covers the world
    burst.burst = 24;
    burst.duration = 0.1f;
    burst.loop = false;
    burst.lifetime = {0.5f, 0.9f};
    burst.speed = {2.5f, 5};
    burst.gravity = {0, -9};
    burst.startSize = 0.4f;
    burst.endSize = 0.2f;
    burst.endColor = kClear;
    object.SetActive(false);
    return object;
}

// The toast: its animation on its own object pops it in, holds and fades it, its picture rising as it
// fades. The toast picks its height as it shows, and lets presses through.
skyhop::TipsWindow& BuildTipsWindow(engine::Scene& scene, GameObject& canvas) {
    GameObject& object = AddPanel(scene, canvas, kTipsWindowName, kCentre, {0, kToastY}, {800, 140});
    auto& window = object.AddComponent<skyhop::TipsWindow>();
    window.preferredY = kToastY;
    GameObject& background =
        AddDecoration(scene, object, "toast_bg", "toast_bg", kCentre, {0, 0}, {800, 140}).gameObject();
    window.tipsTxt = &AddLabel(scene, background, "TipsText", "", kCentre, {0, 0}, {740, 120}, 50);
    window.tipsTxt->color = kWhite;
    window.tipsTxt->raycastTarget = false;

    window.tipsAni = &object.AddComponent<engine::Animation>();
    window.tipsAni->clips.push_back(
        Clip("Toast", kToastTime, false,
             {AnimationTrack::LocalScale("", {{0, Squash(0.3f, 0.3f)},
                                              {kToastPopIn, Squash(1.08f, 1.08f)},
                                              {kToastSettle, Squash(1, 1)}}),
              AnimationTrack::LocalPosition(
                  "0", {{0, {0, 0, 0}}, {kToastFadeStart, {0, 0, 0}}, {kToastTime, {0, kToastRise, 0}}}),
              FadeOut("0", kWhite, kToastFadeStart, kToastTime),
              FadeOut("0/0", kWhite, kToastFadeStart, kToastTime)}));
    object.SetActive(false);
    return window;
}

} // namespace

skyhop::UIstartGameAni& BuildInterface(engine::Scene& scene, const GameConfig& config,
                                       skyhop::GUIManager& ui) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Later siblings draw above earlier ones: the screens, then the windows over them, the toast on top.
    skyhop::UIstartGameAni* picture = nullptr;
    ui.StartWindow = &BuildStartWindow(scene, canvas, picture);
    // Below the coin counter, which stays in view while shopping.
    ui.StartWindow->ShopWindow = &BuildShopWindow(scene, canvas, config).gameObject();
    const SettingsParts settings = BuildSettingWindow(scene, ui.StartWindow->gameObject());
    ui.StartWindow->SettingWindow = &settings.window.gameObject();
    ui.StartWindow->RewardWindow = &BuildRewardWindow(scene, *ui.StartWindow, config).gameObject();
    // The hints lie under the HUD, whose pause panel and prompt dim them.
    ui.MoveTipsWindow = &BuildMoveTipsWindow(scene, canvas, config.hintClips);
    ui.GameWindow = &BuildHud(scene, canvas);
    ui.OverWindow = &BuildOverWindow(scene, canvas, config);
    // Below the coin counter, which shows the gifts arrive.
    ui.DevoloperInterface =
        &BuildDevoloperInterface(scene, canvas, config, settings.window, settings.devPanelOpener)
             .gameObject();
    ui.CoinWindow = &BuildCoinWindow(scene, canvas);
    ui.CoinWindow->paymentEffect = &BuildPaymentEffect(scene);
    ui.GuideWindow = &BuildGuideWindow(scene, canvas);
    ui.TipsWindow = &BuildTipsWindow(scene, canvas);
    AddFocusRing(scene, canvas);
    return *picture;
}

} // namespace scene
