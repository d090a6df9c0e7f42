#include "ui/TipsWindow.h"

namespace skyhop {

void TipsWindow::PlayTips(const std::string&) {}
void TipsWindow::PlayTipsDebug(const std::string&) {}
void TipsWindow::InvokeCloseAni() {}

} // namespace skyhop
