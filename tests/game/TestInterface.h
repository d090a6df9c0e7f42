/*
 * Builds a small interface in a caller's scene: one canvas with seven windows under it, and a
 * manager whose fields point at those windows. BuildTestInterface is the entry point; it calls one
 * builder per window, then creates the manager and links it. The builders share three small
 * helpers that add an element, a label or a one-clip animation player. The start window and the
 * coin window stay active, while the other five are switched off as they are built, so a test
 * begins on the start screen.
 */
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/GameStartWindow.h"
#include "ui/GuideWindow.h"
#include "ui/MoveTipsWindow.h"
#include "ui/OverWindow.h"
#include "ui/TipsWindow.h"

#include <string>

// The interface manager with every window the rules rely on, each as small as its component needs, for tests
// that build a small scene of their own. The windows not built yet (settings, sign-in, shop, developer panel)
// stay null.
namespace game_test {

// Clip lengths are named so that a test can wait by them: with steps of 1/60 s, 0.6 lasts about 36
// steps, 2.5 about 150 and 2 about 120.
inline constexpr float kStartCloseClip = 0.6f;
inline constexpr float kHintClip = 2.5f;
inline constexpr float kToastClip = 2;

// Plain pointers into the scene, which owns the objects; they are usable only while those objects
// exist. Copying the struct copies the pointers, not the windows.
struct TestInterface {
    engine::GameObject* canvas = nullptr;
    skyhop::GUIManager* ui = nullptr;
    skyhop::GameAndPauseWindow* hud = nullptr;
    skyhop::GameStartWindow* start = nullptr;
    skyhop::MoveTipsWindow* hints = nullptr;
    skyhop::GuideWindow* guide = nullptr;
    skyhop::TipsWindow* tips = nullptr;
    skyhop::CoinWindow* coins = nullptr;
    skyhop::OverWindow* over = nullptr;
};

// The parent's child order is the order of these calls, so moving a call changes the index at
// which code finds an element.
inline engine::GameObject& AddElement(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o;
}

inline engine::Text& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    return AddElement(scene, parent, name).AddComponent<engine::Text>();
}

// An animation player with one clip of this length that changes nothing.
inline engine::Animation& AddClip(engine::GameObject& object, const char* clip, float length,
                                  bool loop = false) {
    auto& player = object.AddComponent<engine::Animation>();
    player.clips.push_back({clip, length, loop, {}});
    return player;
}

inline skyhop::GameStartWindow& BuildStartWindow(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "StartWindow");
    auto& window = object.AddComponent<skyhop::GameStartWindow>();
    // No window field is given these two players, so they can be reached only through the tree, as
    // children 0 and 1.
    AddClip(AddElement(s, object, "Title"), "close", kStartCloseClip);
    AddClip(AddElement(s, object, "Buttons"), "drop", kStartCloseClip);
    window.MainUI = &AddElement(s, object, "MainUI");
    window.guideBtn = &AddElement(s, *window.MainUI, "Btn_OpenGuide");
    // This clip loops, unlike the others built here, so waiting for it to end would never finish.
    window.playerAni = &AddClip(AddElement(s, *window.MainUI, "Hero"), "idle", 1, true);
    return window;
}

inline skyhop::GameAndPauseWindow& BuildHud(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "GameWindow");
    auto& hud = object.AddComponent<skyhop::GameAndPauseWindow>();
    hud.scoreTxt = &AddLabel(s, object, "Score");
    hud.coinNumberTxt = &AddLabel(s, object, "Coins");
    hud.pauseButton = &AddElement(s, object, "Btn_PauseGame");
    hud.PauseWindow = &AddElement(s, object, "PauseWindow");
    // Both switches sit under the pause panel, so they show only while the panel and the window
    // above it are active.
    hud.Music = &AddElement(s, *hud.PauseWindow, "Btn_SwitchMusic").AddComponent<engine::Image>();
    hud.Audio = &AddElement(s, *hud.PauseWindow, "Btn_SwitchAudio").AddComponent<engine::Image>();
    // Two different names let a test tell the on state from the off state by comparing strings.
    hud.open = "switch_on";
    hud.close = "switch_off";
    // The panel has its own off state, apart from the window's: activating the window alone leaves
    // the panel hidden.
    hud.PauseWindow->SetActive(false);
    hud.OpenGuideWindow = &AddElement(s, object, "OpenGuideWindow");
    hud.OpenGuideWindow->SetActive(false);
    object.SetActive(false);
    return hud;
}

// Each hint is switched off itself and also sits in a window that is off, so both must be
// activated before it shows.
inline engine::Animation& AddHint(engine::Scene& s, engine::GameObject& window, const char* name) {
    engine::GameObject& hint = AddElement(s, window, name);
    engine::Animation& player = AddClip(hint, "hint", kHintClip);
    player.playAutomatically = true;
    hint.SetActive(false);
    return player;
}

inline skyhop::MoveTipsWindow& BuildHints(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "MoveTipsWindow");
    auto& hints = object.AddComponent<skyhop::MoveTipsWindow>();
    hints.sliding = &AddHint(s, object, "Sliding");
    hints.shake = &AddHint(s, object, "Shake");
    hints.click = &AddHint(s, object, "Click");
    object.SetActive(false);
    return hints;
}

inline skyhop::GuideWindow& BuildGuide(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "GuideWindow");
    auto& guide = object.AddComponent<skyhop::GuideWindow>();
    guide.pageString = &AddLabel(s, object, "PageString");
    // Names count from 1 but the list counts from 0: "Page1" is allObj[0], and the last page is
    // allObj[kPageCount - 1]. Every page is left active; only the window's own state hides them.
    for (int page = 1; page <= skyhop::GuideWindow::kPageCount; ++page)
        guide.allObj.push_back(&AddElement(s, object, ("Page" + std::to_string(page)).c_str()));
    guide.leftPage = &AddElement(s, object, "Btn_Left").AddComponent<engine::Button>();
    guide.rightPage = &AddElement(s, object, "Btn_Right").AddComponent<engine::Button>();
    object.SetActive(false);
    return guide;
}

inline skyhop::TipsWindow& BuildToast(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "TipsWindow");
    auto& tips = object.AddComponent<skyhop::TipsWindow>();
    // The player is on the window object itself, not on a child, so hiding the window also
    // deactivates the object that plays the clip.
    tips.tipsAni = &AddClip(object, "toast", kToastClip);
    tips.tipsTxt = &AddLabel(s, object, "TipsText");
    object.SetActive(false);
    return tips;
}

inline skyhop::OverWindow& BuildOverWindow(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "OverWindow");
    auto& over = object.AddComponent<skyhop::OverWindow>();
    over.thisScore = &AddLabel(s, object, "Panel");
    over.bestScore = &AddLabel(s, object, "Best");
    over.thisCoinNumber = &AddLabel(s, object, "RunCoins");
    object.SetActive(false);
    return over;
}

// Child 0 holds the balance as its child 1, as the counter's layout expects.
inline skyhop::CoinWindow& BuildCoinWindow(engine::Scene& s, engine::GameObject& canvas) {
    engine::GameObject& object = AddElement(s, canvas, "CoinWindow");
    auto& coins = object.AddComponent<skyhop::CoinWindow>();
    engine::GameObject& counter = AddElement(s, object, "Counter");
    // The icon has to be added before the balance: it takes index 0 under the counter and so
    // pushes the label to index 1.
    AddElement(s, counter, "Icon");
    coins.coinNumber = &AddLabel(s, counter, "Balance");
    // Created without a parent, the effect is a root object outside the canvas, so the coin
    // window's active state does not reach it and it needs its own SetActive(false).
    engine::GameObject& effect = s.CreateObject("PaymentEffect");
    auto& particles = effect.AddComponent<engine::ParticleEffect>();
    particles.burst = 5;
    particles.duration = 0.2f;
    particles.lifetime = {0.5f, 0.5f};
    effect.SetActive(false);
    coins.paymentEffect = &effect;
    return coins;
}

inline TestInterface BuildTestInterface(engine::Scene& s) {
    TestInterface built;
    built.canvas = &s.CreateObject("Canvas");
    built.canvas->AddComponent<engine::Canvas>();
    built.start = &BuildStartWindow(s, *built.canvas);
    built.hud = &BuildHud(s, *built.canvas);
    built.hints = &BuildHints(s, *built.canvas);
    built.guide = &BuildGuide(s, *built.canvas);
    built.over = &BuildOverWindow(s, *built.canvas);
    built.coins = &BuildCoinWindow(s, *built.canvas);
    built.tips = &BuildToast(s, *built.canvas);
    // The manager is a root object too, made after the windows. Its fields are still null when
    // AddComponent returns, so they are filled here, before the caller gets the chance to step the
    // scene.
    built.ui = &s.CreateObject("GUIManager").AddComponent<skyhop::GUIManager>();
    built.ui->StartWindow = built.start;
    built.ui->GameWindow = built.hud;
    built.ui->MoveTipsWindow = built.hints;
    built.ui->GuideWindow = built.guide;
    built.ui->OverWindow = built.over;
    built.ui->CoinWindow = built.coins;
    built.ui->TipsWindow = built.tips;
    return built;
}

} // namespace game_test
