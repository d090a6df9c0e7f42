/*
 * Drives the whole game frame by frame with the demo player at the controls. The constructor
 * builds the scene from the chosen tuning and plays one frame. After that StartRun and the callers
 * advance it through Frame, while the queries read the current state from the game's singletons.
 */
#include "GameHarness.h"

#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "scene/GameScene.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace bench {
namespace {

constexpr int kFirstRecycleScore = 1;
constexpr long kMaxWarmUpFrames = 60 * 60;

scene::GameConfig ConfigFor(Setup setup) {
    scene::GameConfig config = scene::LoadGameConfig(SKYHOP_BUILD_ASSETS "/config");
    if (setup == kPlain) {
        config.hatSpawnProbability = 0;
        config.rocketSpawnProbability = 0;
        skyhop::InitializationGame& h = config.heroes;
        for (skyhop::HeroStats* hero : std::initializer_list<skyhop::HeroStats*>{
                 &h.Fox, &h.Cat, &h.Dinosaur, &h.Rabbit, &h.Penguin, &h.Ghost})
            hero->CoinProbability = 0;
    }
    return config;
}

} // namespace

Game::Game(Setup setup, int controlMode, std::uint32_t seed) : config_(ConfigFor(setup)) {
    // The store and the seed are set before Load, so the scene is built with both in place.
    store_.SetInt(skyhop::keys::kFirstGame, 1);
    store_.SetInt(skyhop::keys::kOperationMode, controlMode);
    scene_.SetStore(&store_);
    scene_.random.Seed(seed);
    scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
    Frame();
}

void Game::Frame() {
    input_.BeginFrame();
    // Only the steering is timed, so a benchmark can subtract it from a frame's cost.
    const auto start = std::chrono::steady_clock::now();
    demo_.Steer(scene_, input_);
    steering_ += std::chrono::steady_clock::now() - start;
    input_.Fill(scene_.input);
    if (recorder_ != nullptr) recorder_->EndFrame(app::FrameStep{});
    scene_.Step(kFrame);
}

// Only the address is kept, so the recorder must outlive the frames played after this.
void Game::Record(app::Recorder& recorder) {
    recorder_ = &recorder;
    input_.SetListener(&recorder);
}

void Game::StartRun() {
    const engine::GameObject& coinWindow = skyhop::GUIManager::Instance()->CoinWindow->gameObject();
    for (long frame = 0; frame < kMaxWarmUpFrames && !Running() && !coinWindow.ActiveInHierarchy(); ++frame)
        Frame();
    skyhop::GameManager::Instance()->RestartGame(0);
    // Gives up after 3600 frames, a minute of game time, so a run lost early can return with
    // Running() false.
    for (long frame = 0; frame < kMaxWarmUpFrames && Score() < kFirstRecycleScore; ++frame)
        Frame();
}

bool Game::Running() const {
    return skyhop::GameManager::Instance()->GameState == skyhop::GameState::Game;
}

int Game::ActiveEnemies() const {
    const std::vector<engine::GameObject*>& enemies =
        skyhop::GameManager::Instance()->objectManager->enemyParent->Children();
    // Children may be inactive, so the size of the list would overcount.
    return static_cast<int>(std::count_if(enemies.begin(), enemies.end(),
                                          [](const engine::GameObject* e) { return e->ActiveSelf(); }));
}

int Game::Score() const {
    return skyhop::GUIManager::Instance()->thisScore;
}

} // namespace bench
