/*
 * Slides the game-over panel and title in when shown, then either starts another run or reloads
 * the scene. RefreshScoreUI copies the totals from GUIManager and is not called by OnEnable, so
 * the caller must run it once those totals are final. The children are found by index, so their
 * order matters.
 */
#include "ui/OverWindow.h"

#include "audio/MusicManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slide.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <string>

namespace skyhop {
namespace {

engine::RectTransform& ChildRect(engine::GameObject& window, int child) {
    return engine::WiredComponent<engine::RectTransform>(engine::WiredChild(window, child));
}

} // namespace

void OverWindow::OnEnable() {
    AudioManager::Required(*this).PlayAudio(clips::kUiGameOver, true);
    // The coin counter shows in its corner; nothing is left to pause.
    GUIManager::Required(*this).GameWindow->pauseButton->SetActive(false);
    // Both rise from wholly below the screen, whatever its size.
    engine::RectTransform& panel = ChildRect(gameObject(), 0);
    engine::RectTransform& title = ChildRect(gameObject(), 1);
    engine::SlideIn(panel, {panel.anchoredPosition.x, 0}, engine::ScreenEdge::Bottom, aniTime);
    // Each element keeps its own horizontal position; only the resting height differs, 0 for the
    // panel and posY for the title.
    engine::SlideIn(title, {title.anchoredPosition.x, posY}, engine::ScreenEdge::Bottom, aniTime);
}

void OverWindow::OnDisable() {
    PlayClick();
}

void OverWindow::RefreshScoreUI() {
    const GUIManager& ui = GUIManager::Required(*this);
    thisScore->text = std::to_string(ui.thisScore);
    bestScore->text = std::to_string(ui.bestScore);
    thisCoinNumber->text = std::to_string(ui.thisTimeCoinNumber);
    // The new numbers can differ in length from the old ones, so the layouts around them are
    // rebuilt at once.
    for (engine::RectTransform* rect : refreshUIObjs)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void OverWindow::Btn_RestartGame() {
    // The window stays up while it slides away; a second press would start the new run once more.
    if (GameManager::Required(*this).GameState != GameState::Over) return;
    MusicManager::Required(*this).Init();
    // The run's start delay equals the slide-out time, so the window has left the screen when play
    // begins.
    GameManager::Required(*this).RestartGame(aniTime);
    engine::RectTransform& panel = ChildRect(gameObject(), 0);
    engine::RectTransform& title = ChildRect(gameObject(), 1);
    engine::SlideOut(panel, {panel.anchoredPosition.x, 0}, engine::ScreenEdge::Bottom, aniTime);
    engine::SlideOut(title, {title.anchoredPosition.x, posY}, engine::ScreenEdge::Bottom, aniTime);
    // Hiding the HUD lets ToGameWindowInitUI enable it afresh, and its OnEnable brings back the
    // pause button that this window hid.
    GUIManager::Required(*this).GameWindow->gameObject().SetActive(false);
}

void OverWindow::Btn_ReturnHome() {
    scene().Reload();
}

} // namespace skyhop
