#include "ui/GameStartWindow.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slide.h"
#include "game/GameManager.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GuideWindow.h"

namespace skyhop {
namespace {

// Shows a window that may not be built yet and pops it up.
void OpenPopUp(engine::GameObject* window) {
    PlayClick();
    if (window == nullptr) return;
    window->SetActive(true);
    engine::Wired(GUIManager::Instance(), *window).UniversalWindowAniOpen(*window);
}

} // namespace

void GameStartWindow::Awake() {
    startAniClose = engine::WiredChild(gameObject(), 0).GetComponent<engine::Animation>();
    startUpAni = engine::WiredChild(gameObject(), 1).GetComponent<engine::Animation>();
}

void GameStartWindow::Start() {
    playerAni->Play();
    guideBtn->SetActive(GUIManager::Required(*this).IsFirstOpenGame != 0);
}

bool GameStartWindow::IsClosing() const {
    return startAniClose->IsPlaying();
}

// The title keeps the main block's horizontal place, so the whole menu slides as one.
void GameStartWindow::LateUpdate() {
    startAniClose->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x =
        MainUI->GetComponent<engine::RectTransform>()->anchoredPosition.x;
}

void GameStartWindow::OpenGameStartMainInfo() {
    MainUI->SetActive(true);
    startAniClose->gameObject().SetActive(true);
    // From wholly beyond the left edge, whatever the screen's size.
    engine::SlideIn(*MainUI->GetComponent<engine::RectTransform>(), {0, 0}, engine::ScreenEdge::Left,
                    GUIManager::Required(*this).windowAniTime);
}

void GameStartWindow::Btn_StartGame() {
    // A second press while the screen closes would start the run again.
    if (IsClosing()) return;
    startAniClose->Play();
    startUpAni->Play();
    GameManager::Required(*this).RestartGame(startAniClose->ClipLength({}));
}

void GameStartWindow::Btn_OpenGuide() {
    if (IsClosing()) return;
    OpenPopUp(&GUIManager::Required(*this).GuideWindow->gameObject());
}

void GameStartWindow::Btn_OpenSettingWindow() {
    if (IsClosing()) return;
    OpenPopUp(SettingWindow);
}

void GameStartWindow::Btn_OpenRewardWindow() {
    if (IsClosing()) return;
    OpenPopUp(RewardWindow);
}

void GameStartWindow::Btn_OpenShopWindow() {
    if (IsClosing()) return;
    PlayClick();
    if (ShopWindow == nullptr) return;
    MainUI->SetActive(false);
    startAniClose->gameObject().SetActive(false);
    // Shown again while it still slides out, it opens anew instead of being hidden by the close.
    ShopWindow->SetActive(false);
    ShopWindow->SetActive(true);
}

} // namespace skyhop
