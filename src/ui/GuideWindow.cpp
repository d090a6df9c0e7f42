#include "ui/GuideWindow.h"

namespace skyhop {

void GuideWindow::OnEnable() {}
void GuideWindow::Btn_Left() {}
void GuideWindow::Btn_Right() {}
void GuideWindow::Btn_CloseSelf() {}
void GuideWindow::InvokeCloseWindow() {}
void GuideWindow::SwitchUI() {}

} // namespace skyhop
