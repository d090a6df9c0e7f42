/*
 * Shows a toast by waking its object, playing the clip and setting the text, then hides it after
 * one clip length.
 */
#include "ui/TipsWindow.h"

#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace skyhop {

void TipsWindow::PlayTips(const std::string& s) {
    // An earlier toast's hide leaves this object inactive.
    gameObject().SetActive(true);
    tipsAni->Play();
    tipsTxt->text = s;
    Invoke(&TipsWindow::InvokeCloseAni, tipsAni->ClipLength({}));
}

void TipsWindow::PlayTipsDebug(const std::string& s) {
    engine::Log(s);
}

void TipsWindow::InvokeCloseAni() {
    tipsAni->gameObject().SetActive(false);
}

} // namespace skyhop
