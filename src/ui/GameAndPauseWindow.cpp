#include "ui/GameAndPauseWindow.h"

#include "engine/ui/Text.h"
#include "game/Saturating.h"
#include "ui/GUIManager.h"

#include <string>

namespace skyhop {

void GameAndPauseWindow::RefreshCoinUI(int coinNumber) {
    coinNumberTxt->text = std::to_string(coinNumber);
}

void GameAndPauseWindow::RefreshScoreUI(int thisScore) {
    GUIManager& ui = *GUIManager::Instance();
    ui.thisScore = SaturatingAdd(ui.thisScore, thisScore);
    scoreTxt->text = std::to_string(ui.thisScore);
}

} // namespace skyhop

namespace skyhop {

void GameAndPauseWindow::OnEnable() {}
void GameAndPauseWindow::OnDisable() {}
void GameAndPauseWindow::Update() {}
void GameAndPauseWindow::CheckIsFirstOpenGame() {}
void GameAndPauseWindow::Btn_GuideYes() {}
void GameAndPauseWindow::Btn_GuideNo() {}
void GameAndPauseWindow::Btn_PauseGame() {}
void GameAndPauseWindow::Btn_ContinueGame() {}

} // namespace skyhop
