#include "game/GameManager.h"

#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/SmoothDamp.h"
#include "engine/tween/TweenSystem.h"
#include "game/StoredSettings.h"
#include "player/DataManger.h"
#include "player/Player.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "ui/GameAndPauseWindow.h"
#include "ui/OverWindow.h"
#include "ui/UIstartGameAni.h"
#include "world/ObjectManager.h"
#include "world/PoolManager.h"
#include "world/RandomBG.h"

namespace skyhop {
namespace {

constexpr float kStartJump = 2;
constexpr float kRecycleFactor = 1.5f;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;

} // namespace

void GameManager::Awake() {
    Singleton::Awake();
    _camera = engine::Camera::Main();
    leftEdge = _camera->ViewportToWorldPoint({0, 0, 0}).x;
    rightEdge = _camera->ViewportToWorldPoint({1, 0, 0}).x;
    RecycleSize = _camera->ViewportToWorldPoint({0, 0, 0}).y * kRecycleFactor;
    MusicManager->MusicIsOpen = stored::MusicIsOpen(scene().Store());
    AudioManager->AudioIsOpen = stored::AudioIsOpen(scene().Store());
    DataManger->GetPlayerIndex();
    if (playerAniScript != nullptr) playerAniScript->SwitchPlayerAni();
    cameraInitPos = _camera->transform().Position();
}

void GameManager::Start() {
    scene().screenNeverSleeps = true;
    RecycleObj->SetActive(false);
    skyhop::MusicManager::Instance()->Init();
    skyhop::AudioManager::Instance()->Init();
    UIManager->ThisTimeDataClear();
    UIManager->UIStartInit();
    scene().time.timeScale = 1;
    GameState = skyhop::GameState::Game;
}

void GameManager::Update() {
    const engine::InputState& in = input();
    if (hudPending_ && GameState == skyhop::GameState::Game && (in.focusLost || in.escapePressed))
        pauseWhenHudShows_ = true;
}

void GameManager::RestartGame(float time) {
    scene().time.timeScale = 1;
    GameState = skyhop::GameState::Game;
    hudPending_ = true;
    pauseWhenHudShows_ = false;
    GameInit();
    Invoke(&GameManager::InvokeUIInit, time);
    player->SetActive(true);
    RecycleObj->SetActive(true);
    player->GetComponent<Player>()->Jump(kStartJump);
    ++runsStarted_;
}

void GameManager::GameInit() {
    UIManager->ThisTimeDataClear();
    RandomBG::Instance()->Init();
    _camera->transform().SetPosition(cameraInitPos);
    PoolManager::Instance()->Init();
    DataManger->RefreshPlayerData();
    objectManager->Init();
    if (player == nullptr) player = &scene().FindObjectOfType<Player>(true)->gameObject();
    Player& hero = *player->GetComponent<Player>();
    hero.Init();
}

void GameManager::InvokeUIInit() {
    hudPending_ = false;
    UIManager->ToGameWindowInitUI();
    // The first run's prompt has paused it already; a run lost meanwhile stays lost.
    if (pauseWhenHudShows_) UIManager->GameWindow->Btn_PauseGame();
    pauseWhenHudShows_ = false;
}

void GameManager::ManagerGamePause() {
    scene().time.timeScale = 0;
    GameState = skyhop::GameState::Pause;
}

void GameManager::ManagerStartGame() {
    scene().time.timeScale = 1;
    GameState = skyhop::GameState::Game;
}

void GameManager::CameraMove(engine::Vec3 Target, float cameraMoveTimeMutiply) {
    engine::Transform& camera = _camera->transform();
    const engine::Vec3 current = camera.Position();
    if (current.y > Target.y) return;
    const engine::Vec3 goal{cameraInitPos.x, Target.y, cameraInitPos.z};
    camera.SetPosition(engine::SmoothDamp(current, goal, ve, cameraMoveTime * cameraMoveTimeMutiply,
                                          engine::kNoSpeedLimit, time().deltaTime));
}

void GameManager::GameOver() {
    GameState = skyhop::GameState::Over;
    UIManager->SaveCoinNumber(true, 0);
    UIManager->SaveBestScore(UIManager->thisScore);
    scene().Tweens().ShakePosition(_camera->gameObject(), gameOverAniTime, kShakeStrength, kShakeVibrato,
                                   kShakeRandomness, true, random());
    skyhop::MusicManager::Instance()->isOverMusic = true;
    Invoke(&GameManager::GameOverInvoke, gameOverAniTime);
}

void GameManager::GameOverInvoke() {
    player->SetActive(false);
    UIManager->OverWindow->gameObject().SetActive(true);
    UIManager->OverWindow->RefreshScoreUI();
    Invoke(&GameManager::OpenCoinWindow, UIManager->OverWindow->aniTime);
    objectManager->ClearObj();
    player->transform().SetPosition({0, 0, 0});
}

bool GameManager::RunIsOver() {
    const GameManager* game = Instance();
    return game != nullptr && game->GameState == skyhop::GameState::Over;
}

void GameManager::OpenCoinWindow() {
    UIManager->CoinWindow->gameObject().SetActive(true);
}

} // namespace skyhop
