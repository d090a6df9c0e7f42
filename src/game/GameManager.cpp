/*
 * Takes a run through its states. Awake measures the view and applies the stored settings, Start
 * brings up the start screen, and RestartGame resets the world, sends the hero off and schedules
 * the HUD. Starting, pausing and resuming set the game state and the time scale together, while
 * ending a run changes the state alone. GameOver books the result at once and leaves the windows
 * to delayed calls, so that the camera shake comes first.
 */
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
constexpr float kGameOverRumble = 0.8f;
constexpr int kGameOverRumbleTime = 400; // milliseconds

} // namespace

void GameManager::Awake() {
    Singleton::Awake();
    engine::Camera& camera = Wired(_camera);
    leftEdge = camera.ViewportToWorldPoint({0, 0, 0}).x;
    rightEdge = camera.ViewportToWorldPoint({1, 0, 0}).x;
    // The lower edge of the view, pushed out by half: in a view centred on height 0 with its edge
    // at -5, this gives -7.5.
    RecycleSize = camera.ViewportToWorldPoint({0, 0, 0}).y * kRecycleFactor;
    MusicManager::Required(*this).MusicIsOpen = stored::MusicIsOpen(scene().Store());
    AudioManager::Required(*this).AudioIsOpen = stored::AudioIsOpen(scene().Store());
    scene().Tweens().reduceMotion = stored::ReduceMotion(scene().Store()) != 0;
    DataManger::Required(*this).GetPlayerIndex();
    if (playerAniScript) playerAniScript->SwitchPlayerAni();
    // Taken before any run moves the camera: GameInit returns to this position, and CameraMove
    // keeps its x and z.
    cameraInitPos = camera.transform().Position();
}

void GameManager::Start() {
    scene().screenNeverSleeps = true;
    Wired(RecycleObj).SetActive(false);
    MusicManager::Required(*this).Init();
    AudioManager::Required(*this).Init();
    GUIManager& ui = GUIManager::Required(*this);
    ui.ThisTimeDataClear();
    ui.UIStartInit();
    scene().time.timeScale = 1;
    GameState = skyhop::GameState::Game;
}

// A pause asked for before the HUD is up is only noted here, and InvokeUIInit acts on it. Once the
// run is paused or over, the state check ignores further requests.
void GameManager::Update() {
    const engine::InputState& in = input();
    if (hudPending_ && GameState == skyhop::GameState::Game &&
        (in.focusLost || in.escapePressed || in.pausePressed))
        pauseWhenHudShows_ = true;
}

void GameManager::RestartGame(float time) {
    // A restart out of the pause finds the time scale at 0.
    scene().time.timeScale = 1;
    GameState = skyhop::GameState::Game;
    hudPending_ = true;
    // A request left from an earlier start must not pause this run.
    pauseWhenHudShows_ = false;
    GameInit();
    Invoke(&GameManager::InvokeUIInit, time);
    Wired(player).SetActive(true);
    Wired(RecycleObj).SetActive(true);
    // The jump comes after GameInit and the activation, so it acts on a hero that is initialised
    // and active.
    engine::WiredComponent<Player>(Wired(player)).Jump(kStartJump);
    ++runsStarted_;
}

void GameManager::GameInit() {
    GUIManager::Required(*this).ThisTimeDataClear();
    RandomBG::Required(*this).Init();
    // CameraMove ignores targets below the camera, so without this the new run would begin at the
    // height the last one reached.
    Wired(_camera).transform().SetPosition(cameraInitPos);
    PoolManager::Required(*this).Init();
    DataManger::Required(*this).RefreshPlayerData();
    Wired(objectManager).Init();
    Player& hero = engine::WiredComponent<Player>(Wired(player));
    hero.Init();
}

void GameManager::InvokeUIInit() {
    // Cleared first, which ends the noting in Update; the noted request is then used once and
    // dropped.
    hudPending_ = false;
    GUIManager& ui = GUIManager::Required(*this);
    ui.ToGameWindowInitUI();
    // The first run's prompt has paused it already; a run lost meanwhile stays lost.
    if (pauseWhenHudShows_) ui.GameWindow->Btn_PauseGame();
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
    engine::Transform& camera = Wired(_camera).transform();
    const engine::Vec3 current = camera.Position();
    if (current.y > Target.y) return;
    const engine::Vec3 goal{cameraInitPos.x, Target.y, cameraInitPos.z};
    camera.SetPosition(engine::SmoothDamp(current, goal, ve, cameraMoveTime * cameraMoveTimeMutiply,
                                          engine::kNoSpeedLimit, time().deltaTime));
}

void GameManager::GameOver() {
    // Comes before the shake and its delay, so RunIsOver already holds while they last and stomps
    // no longer count.
    EndRun();
    scene().Tweens().ShakePosition(Wired(_camera).gameObject(), gameOverAniTime, kShakeStrength,
                                   kShakeVibrato, kShakeRandomness, true, random());
    MusicManager::Required(*this).isOverMusic = true;
    AudioManager::Required(*this).Rumble(kGameOverRumble, kGameOverRumbleTime);
    Invoke(&GameManager::GameOverInvoke, gameOverAniTime);
}

void GameManager::EndRun() {
    GameState = skyhop::GameState::Over;
    GUIManager& ui = GUIManager::Required(*this);
    ui.SaveCoinNumber(true, 0);
    ui.SaveBestScore(ui.thisScore);
}

// The second step of a loss, one gameOverAniTime after the first. The coin window is queued for
// when the result window's own animation time has passed.
void GameManager::GameOverInvoke() {
    Wired(player).SetActive(false);
    OverWindow& over = *GUIManager::Required(*this).OverWindow;
    over.gameObject().SetActive(true);
    over.RefreshScoreUI();
    Invoke(&GameManager::OpenCoinWindow, over.aniTime);
    Wired(objectManager).ClearObj();
    Wired(player).transform().SetPosition({0, 0, 0});
}

// A paused run does not count as over.
bool GameManager::RunIsOver() {
    const GameManager* game = Instance();
    return game != nullptr && game->GameState == skyhop::GameState::Over;
}

void GameManager::OpenCoinWindow() {
    GUIManager::Required(*this).CoinWindow->gameObject().SetActive(true);
}

} // namespace skyhop
