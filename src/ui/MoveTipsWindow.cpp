#include "ui/MoveTipsWindow.h"

namespace skyhop {

void MoveTipsWindow::Init() {}
void MoveTipsWindow::InvokeCloseSliding() {}
void MoveTipsWindow::InvokeCloseShakeAni() {}
void MoveTipsWindow::InvokeCloseClickAni() {}

} // namespace skyhop
