// A running game (logic and physics, no drawing) steered by the demo player: the cost of a frame, the heap
// allocations a frame makes once the column recycles, and how much play a second of computing simulates.

#include "AllocationCounter.h"
#include "GameHarness.h"
#include "player/Player.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

using bench::Game;
using bench::kFrame;
using bench::kPlain;
using bench::kShipped;
using bench::Setup;

constexpr std::uint32_t kSeed = 7;
constexpr double kMinSeconds = 3; // some ten minutes of play, so rare events show in the counts

// One frame of a running game; a run that ends is restarted outside the timing. Arguments: the set-up and the
// control mode the demo player steers by.
void BM_GameFrame(benchmark::State& state) {
    const Setup setup = static_cast<Setup>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    Game game(setup, mode, kSeed);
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
        const std::uint64_t before = bench::Allocations();
        game.Frame();
        allocated += bench::Allocations() - before;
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
