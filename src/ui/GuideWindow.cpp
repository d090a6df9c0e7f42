/*
 * Keeps one page number and redraws from it: showing the window resets it, the arrows step it, and
 * SwitchUI turns it into one visible page, the arrows and the counter. Closing depends on whether
 * play is running: either the first-game prompt's refusal path ends the guide and starts the run,
 * or the window shrinks and a delayed call hides it.
 */
#include "ui/GuideWindow.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/StoredSettings.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"

#include <string>

namespace skyhop {
namespace {

constexpr int kLastPage = GuideWindow::kPageCount - 1;

} // namespace

void GuideWindow::OnEnable() {
    page = 0;
    ShowChosenHero();
    SwitchUI();
}

void GuideWindow::ShowChosenHero() {
    // Read from the store at each showing, so a hero chosen since the last one appears. The index
    // must lie within 0 to 5, the bounds of players.
    const std::string& sprite = players[static_cast<std::size_t>(stored::PlayerIndex(scene().Store()))];
    for (engine::Image* picture : heroPictures)
        picture->sprite = sprite;
}

void GuideWindow::Btn_Left() {
    if (page <= 0) return;
    --page;
    PlayClick();
    SwitchUI();
}

void GuideWindow::Btn_Right() {
    if (page >= kLastPage) return;
    ++page;
    PlayClick();
    SwitchUI();
}

void GuideWindow::Btn_CloseSelf() {
    // Play stands still only while the guide was opened from the first-game prompt.
    if (time().timeScale != 1) {
        // Btn_GuideNo hides this window, resumes play and plays the click itself, so nothing below
        // may run as well.
        GUIManager::Required(*this).GameWindow->Btn_GuideNo();
        return;
    }
    GUIManager& ui = GUIManager::Required(*this);
    ui.UniversalWindowAniClose(gameObject());
    PlayClick();
    Invoke(&GuideWindow::InvokeCloseWindow, ui.windowAniTime);
}

void GuideWindow::InvokeCloseWindow() {
    engine::Log("引导界面关闭");
    gameObject().SetActive(false);
    // The closing animation leaves the window shrunken; the first-game prompt shows it without the
    // pop-up, so full size must be restored here.
    transform().SetLocalScale({1, 1, 1});
}

// Hides all pages before showing one, so the previous page needs no tracking. At page 0 the left
// arrow goes and the text reads "Page:1/5"; at page 4 the right arrow goes.
void GuideWindow::SwitchUI() {
    for (engine::GameObject* pageObject : allObj)
        pageObject->SetActive(false);
    leftPage->gameObject().SetActive(page > 0);
    rightPage->gameObject().SetActive(page < kLastPage);
    allObj[static_cast<std::size_t>(page)]->SetActive(true);
    pageString->text = "Page:" + std::to_string(page + 1) + "/" + std::to_string(kPageCount);
}

} // namespace skyhop
