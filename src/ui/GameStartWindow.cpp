#include "ui/GameStartWindow.h"

namespace skyhop {

void GameStartWindow::Awake() {}
void GameStartWindow::Start() {}
void GameStartWindow::OpenGameStartMainInfo() {}
void GameStartWindow::Btn_StartGame() {}
void GameStartWindow::Btn_OpenGuide() {}
void GameStartWindow::Btn_OpenSettingWindow() {}
void GameStartWindow::Btn_OpenRewardWindow() {}
void GameStartWindow::Btn_OpenShopWindow() {}

} // namespace skyhop
