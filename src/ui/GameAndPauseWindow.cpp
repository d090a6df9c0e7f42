#include "ui/GameAndPauseWindow.h"

#include "engine/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Saturating.h"
#include "game/StoredKeys.h"
#include "ui/Click.h"
#include "ui/GUIManager.h"
#include "ui/GuideWindow.h"
#include "ui/SoundSwitches.h"

#include <string>

namespace skyhop {

void GameAndPauseWindow::OnEnable() {
    PlayClick();
    pauseButton->SetActive(true);
    CheckIsFirstOpenGame();
}

void GameAndPauseWindow::OnDisable() {
    PlayClick();
}

void GameAndPauseWindow::Update() {
    const engine::InputState& in = input();
    const bool toggle = in.escapePressed || in.pausePressed; // Escape, the back key or a pad's Start
    if (!in.focusLost && !toggle) return;
    if (PauseWindow->ActiveSelf()) {
        // Losing the focus never resumes a run.
        if (toggle && !in.focusLost) Btn_ContinueGame();
        return;
    }
    if (OpenGuideWindow->ActiveSelf()) return;
    if (GameManager::Required(*this).GameState == GameState::Game) Btn_PauseGame();
}

void GameAndPauseWindow::RefreshCoinUI(int coinNumber) {
    coinNumberTxt->text = std::to_string(coinNumber);
}

void GameAndPauseWindow::RefreshScoreUI(int thisScore) {
    // The best and the coins were saved at game over; the shake that follows may still lift the recycler
    // past a platform.
    if (GameManager::RunIsOver()) return;
    GUIManager& ui = GUIManager::Required(*this);
    ui.thisScore = SaturatingAdd(ui.thisScore, thisScore);
    scoreTxt->text = std::to_string(ui.thisScore);
}

void GameAndPauseWindow::CheckIsFirstOpenGame() {
    if (GUIManager::Required(*this).IsFirstOpenGame != 0) return;
    // A run lost during its start delay keeps the prompt for the next run; answering it would resume a lost
    // run.
    if (GameManager::RunIsOver()) return;
    GameManager::Required(*this).ManagerGamePause();
    OpenGuideWindow->SetActive(true);
    PlayClick();
    // The in-memory flag stays 0 until the next run, so the hints wait for the answer.
    scene().Store().SetInt(keys::kFirstGame, 1);
}

void GameAndPauseWindow::Btn_GuideYes() {
    PlayClick();
    OpenGuideWindow->SetActive(false);
    GUIManager::Required(*this).GuideWindow->gameObject().SetActive(true);
}

void GameAndPauseWindow::Btn_GuideNo() {
    GameManager::Required(*this).ManagerStartGame();
    OpenGuideWindow->SetActive(false);
    GUIManager& ui = GUIManager::Required(*this);
    ui.GuideWindow->gameObject().SetActive(false);
    ui.OpenMoveTipsAni();
    PlayClick();
}

void GameAndPauseWindow::Btn_PauseGame() {
    // The HUD stays up behind the game-over window; pausing there would turn a lost run back into play.
    if (GameManager::Required(*this).GameState != GameState::Game) return;
    GameManager::Required(*this).ManagerGamePause();
    SwitchMusicBtnImg();
    PauseWindow->SetActive(true);
    PlayClick();
}

void GameAndPauseWindow::Btn_ContinueGame() {
    GameManager::Required(*this).ManagerStartGame();
    PauseWindow->SetActive(false);
    PlayClick();
}

void GameAndPauseWindow::Btn_SwitchMusic() {
    SwitchMusic(*this);
    SwitchMusicBtnImg();
}

void GameAndPauseWindow::Btn_SwitchAudio() {
    SwitchAudio(*this);
    SwitchMusicBtnImg();
}

void GameAndPauseWindow::Btn_ReturnHome() {
    // Only a paused run: the panel stays pressable for the frame the scene takes to reload.
    GameManager& game = GameManager::Required(*this);
    if (game.GameState != GameState::Pause || !PauseWindow->ActiveSelf()) return;
    game.EndRun();
    PlayClick();
    scene().Reload();
}

void GameAndPauseWindow::SwitchMusicBtnImg() {
    Music->sprite = MusicIsOn(*this) ? open : close;
    Audio->sprite = AudioIsOn(*this) ? open : close;
}

} // namespace skyhop
