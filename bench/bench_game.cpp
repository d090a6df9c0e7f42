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
#include "ui/GUIManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Every heap allocation of the program, counted by the replaced global operator new below.
std::uint64_t allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// Every form of delete ends in free, as every new ends in malloc. GCC cannot tell that these replaced
// operators pair up and warns about free on memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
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
    explicit Game(Setup setup) : config_(ConfigFor(setup)) {
        store_.SetInt(skyhop::keys::kFirstGame, 1);
        scene_.SetStore(&store_);
        scene_.random.Seed(kSeed);
        scene_.Load([this](engine::Scene& s) { scene::BuildGameScene(s, config_); });
        Frame();
    }

    void Frame() {
        input_.BeginFrame();
        demo_.Steer(scene_, input_);
        input_.Fill(scene_.input);
        scene_.Step(kFrame);
    }

    // A new run, played until its first platform has left the view.
    void StartRun() {
        skyhop::GameManager::Instance()->RestartGame(0);
        for (long frame = 0; frame < kMaxWarmUpFrames && Score() < kFirstRecycleScore; ++frame)
            Frame();
    }

    bool Running() const { return skyhop::GameManager::Instance()->GameState == skyhop::GameState::Game; }
    int Score() const { return skyhop::GUIManager::Instance()->thisScore; }

private:
    scene::GameConfig config_;
    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    app::DemoPlayer demo_;
};

// One frame of a running game; a run that ends is restarted outside the timing.
void BM_GameFrame(benchmark::State& state) {
    const Setup setup = static_cast<Setup>(state.range(0));
    Game game(setup);
    game.StartRun();
    std::uint64_t frames = 0;
    std::uint64_t allocated = 0;
    int runs = 1;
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
    state.SetLabel(setup == kShipped ? "shipped config" : "no coins, hats or rockets");
}
BENCHMARK(BM_GameFrame)->Arg(kShipped)->Arg(kPlain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
