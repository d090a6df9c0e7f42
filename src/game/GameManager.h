#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Wiring.h"
#include "game/GameState.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace skyhop {

class ObjectManager;
class UIstartGameAni;

// Owns the life of a run: measures the view, brings up the start screen, starts, pauses, resumes and ends a
// run, and moves the camera after the hero.
class GameManager : public engine::Singleton<GameManager> {
public:
    float RecycleSize = 0;
    skyhop::GameState GameState = skyhop::GameState::Game;
    // Wired by the scene set-up; absent once their objects are destroyed. The managers (interface, music,
    // sound, hero roster, pool, backgrounds) are reached through their singletons.
    engine::Ref<ObjectManager> objectManager;
    engine::Ref<engine::GameObject> RecycleObj;
    engine::Ref<engine::GameObject> player;
    engine::Ref<UIstartGameAni> playerAniScript;
    float gameOverAniTime = 1;
    engine::Ref<engine::Camera> _camera;
    float leftEdge = 0;
    float rightEdge = 0;

    void Awake() override;
    void Start() override;
    // Focus lost, the background or Escape while a run starts, before its HUD shows: the run pauses as soon
    // as the HUD is up, so it never plays on unwatched.
    void Update() override;

    void RestartGame(float time);
    void GameInit();
    void InvokeUIInit();
    void ManagerGamePause();
    void ManagerStartGame();
    void CameraMove(engine::Vec3 Target, float cameraMoveTimeMutiply);
    void GameOver();
    // Ends the run as a loss does, without the shake and the windows: state Over, its coins added to the
    // balance and the best score stored.
    void EndRun();
    void GameOverInvoke();
    void OpenCoinWindow();

    // True once a run has ended, until the next starts: nothing adds to its score or coins then. False
    // without a controller.
    static bool RunIsOver();

    // Runs started since the scene was loaded (for the report).
    int RunsStarted() const { return runsStarted_; }

private:
    template <class T> T& Wired(const engine::Ref<T>& reference) const {
        return engine::Wired(reference, gameObject());
    }

    engine::Vec3 cameraInitPos;
    float cameraMoveTime = 0.22f;
    engine::Vec3 ve;
    int runsStarted_ = 0;
    bool hudPending_ = false; // a run has started and its HUD is not up yet
    bool pauseWhenHudShows_ = false;
};

} // namespace skyhop
