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
