#include "ui/OverWindow.h"

#include "audio/MusicManager.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <string>

namespace skyhop {
namespace {

// Slides a child's anchored height from `from` to `to`.
void SlideChild(engine::GameObject& window, int child, float from, float to, float duration) {
    auto* rect = window.Child(child)->GetComponent<engine::RectTransform>();
    window.scene()
        .Tweens()
        .To(
            rect->gameObject().Handle(), [rect] { return rect->anchoredPosition.y; },
            [rect](float y) { rect->anchoredPosition.y = y; }, to, duration)
        .From(from);
}

} // namespace

void OverWindow::OnEnable() {
    AudioManager::Instance()->PlayAudio(clips::kUiGameOver, true);
    const float height = GUIManager::Instance()->height;
    SlideChild(gameObject(), 0, -height, 0, aniTime);
    SlideChild(gameObject(), 1, -posY, posY, aniTime);
}

void OverWindow::OnDisable() {
    PlayClick();
}

void OverWindow::RefreshScoreUI() {
    const GUIManager& ui = *GUIManager::Instance();
    thisScore->text = std::to_string(ui.thisScore);
    bestScore->text = std::to_string(ui.bestScore);
    thisCoinNumber->text = std::to_string(ui.thisTimeCoinNumber);
    for (engine::RectTransform* rect : refreshUIObjs)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void OverWindow::Btn_RestartGame() {
    // The window stays up while it slides away; a second press would start the new run once more.
    if (GameManager::Instance()->GameState != GameState::Over) return;
    MusicManager::Instance()->Init();
    GameManager::Instance()->RestartGame(aniTime);
    const float height = GUIManager::Instance()->height;
    SlideChild(gameObject(), 0, 0, -height, aniTime);
    SlideChild(gameObject(), 1, 0, -posY, aniTime);
    GUIManager::Instance()->GameWindow->gameObject().SetActive(false);
}

void OverWindow::Btn_ReturnHome() {
    scene().Reload();
}

} // namespace skyhop
