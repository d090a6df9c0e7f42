/*
 * Shows the control hint that matches OperationMode and schedules its hiding; a mode without a
 * hint shows nothing.
 */
#include "ui/MoveTipsWindow.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "ui/GUIManager.h"

namespace skyhop {
namespace {

constexpr int kTiltMode = 101;
constexpr int kSlidingMode = 110;
constexpr int kClickMode = 111;

} // namespace

void MoveTipsWindow::Init() {
    switch (GUIManager::Required(*this).OperationMode) {
    case kTiltMode:
        ShowHint(*shake, &MoveTipsWindow::InvokeCloseShakeAni);
        break;
    case kSlidingMode:
        ShowHint(*sliding, &MoveTipsWindow::InvokeCloseSliding);
        break;
    case kClickMode:
        ShowHint(*click, &MoveTipsWindow::InvokeCloseClickAni);
        break;
    default:
        break;
    }
}

void MoveTipsWindow::InvokeCloseSliding() {
    sliding->gameObject().SetActive(false);
}

void MoveTipsWindow::InvokeCloseShakeAni() {
    shake->gameObject().SetActive(false);
}

void MoveTipsWindow::InvokeCloseClickAni() {
    click->gameObject().SetActive(false);
}

// The closer must hide the same hint that is passed in, since nothing here ties the two together.
void MoveTipsWindow::ShowHint(engine::Animation& hint, void (MoveTipsWindow::*closer)()) {
    hint.gameObject().SetActive(true);
    // The delay is the clip's own length, so a longer clip needs no change here. The closer hides
    // just the hint; the window object stays active.
    Invoke(closer, hint.ClipLength({}));
}

} // namespace skyhop
