// A running game (logic and physics, no drawing) steered by the demo player: the cost of a frame, the heap
// allocations a frame makes once the column recycles, and how much play a second of computing simulates.

#include "app/DemoPlayer.h"
#include "engine/input/InputCollector.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameManager.h"
#include "game/StoredKeys.h"
#include "player/Player.h"
#include "scene/GameConfig.h"
#include "scene/GameScene.h"
#include "ui/CoinWindow.h"
#include "ui/GUIManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <string>

namespace {

// Every heap allocation of the program, counted by the replaced global operator new below.
std::uint64_t allocations = 0;

// Out of line, so the compiler does not pair these with the operators they serve.
[[gnu::noinline]] void* Allocate(std::size_t size, std::size_t alignment) {
    ++allocations;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

[[gnu::noinline]] void Release(void* p) {
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
// Every form of delete ends in free, as every new ends in malloc. GCC cannot tell that these replaced
// operators pair up and warns about free on memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    Release(p);
}
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kSeed = 7;
constexpr int kFirstRecycleScore = 1;
constexpr long kMaxWarmUpFrames = 60 * 60;
constexpr double kMinSeconds = 3; // some ten minutes of play, so rare events show in the counts

enum Setup { kShipped = 0, kPlain = 1 };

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

// The game as the app runs it under --autoplay, without a window.
class Game {
public:
    Game(Setup setup, int controlMode) : config_(ConfigFor(setup)) {
        store_.SetInt(skyhop::keys::kFirstGame, 1);
        store_.SetInt(skyhop::keys::kOperationMode, controlMode);
        scene_.SetStore(&store_);
        scene_.random.Seed(kSeed);
        scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
        Frame();
    }

    void Frame() {
        input_.BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        demo_.Steer(scene_, input_);
        steering_ += std::chrono::steady_clock::now() - start;
        input_.Fill(scene_.input);
        scene_.Step(kFrame);
    }

    // A new run, played until its first platform has left the view. After a lost run, as a person would, it
    // waits for the game-over sequence to end with the coin window before restarting.
    void StartRun() {
        const engine::GameObject& coinWindow = skyhop::GUIManager::Instance()->CoinWindow->gameObject();
        for (long frame = 0; frame < kMaxWarmUpFrames && !Running() && !coinWindow.ActiveInHierarchy();
             ++frame)
            Frame();
        skyhop::GameManager::Instance()->RestartGame(0);
        for (long frame = 0; frame < kMaxWarmUpFrames && Score() < kFirstRecycleScore; ++frame)
            Frame();
    }

    bool Running() const { return skyhop::GameManager::Instance()->GameState == skyhop::GameState::Game; }
    int Score() const { return skyhop::GUIManager::Instance()->thisScore; }
    // The time the demo player took to look and steer, over all frames so far.
    double SteeringSeconds() const { return std::chrono::duration<double>(steering_).count(); }

private:
    scene::GameConfig config_;
    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    app::DemoPlayer demo_;
    std::chrono::steady_clock::duration steering_{};
};

// One frame of a running game; a run that ends is restarted outside the timing. Arguments: the set-up and the
// control mode the demo player steers by.
void BM_GameFrame(benchmark::State& state) {
    const Setup setup = static_cast<Setup>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    Game game(setup, mode);
    game.StartRun();
    std::uint64_t frames = 0;
    std::uint64_t allocated = 0;
    int runs = 1;
    const double steeringBefore = game.SteeringSeconds();
    for (auto _ : state) {
        if (!game.Running()) {
            state.PauseTiming();
            game.StartRun();
            ++runs;
            state.ResumeTiming();
        }
        const std::uint64_t before = allocations;
        game.Frame();
        allocated += allocations - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames);
    state.counters["play_s_per_s"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
    state.counters["runs"] = runs;
    state.counters["demo_us_per_frame"] = (game.SteeringSeconds() - steeringBefore) * 1e6 / frames;
    const char* modeName = mode == skyhop::Player::kSlidingMode ? "sliding"
                           : mode == skyhop::Player::kTiltMode  ? "tilt"
                                                                : "keys";
    state.SetLabel(std::string(setup == kShipped ? "shipped config, " : "no coins, hats or rockets, ") +
                   modeName);
}
BENCHMARK(BM_GameFrame)
    ->Args({kShipped, skyhop::Player::kSlidingMode})
    ->Args({kPlain, skyhop::Player::kSlidingMode})
    ->Args({kPlain, skyhop::Player::kTiltMode})
    ->MinTime(kMinSeconds)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
