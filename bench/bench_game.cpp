// A running game (logic and physics, no drawing) steered by the demo player: the cost of a frame, the heap
// allocations a frame makes once the column recycles, how much play a second of computing simulates, and what
// recording the frames (--record) adds to a frame.

#include "AllocationCounter.h"
#include "GameHarness.h"
#include "player/Player.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using bench::Game;
using bench::kFrame;
using bench::kPlain;
using bench::kShipped;
using bench::Setup;

constexpr std::uint32_t kSeed = 7;
constexpr double kMinSeconds = 3; // some ten minutes of play, so rare events show in the counts

// One frame of a running game; a run that ends is restarted outside the timing. Arguments: the set-up, the
// control mode the demo player steers by, and whether the frames are recorded (--record) to a file.
void BM_GameFrame(benchmark::State& state) {
    const Setup setup = static_cast<Setup>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    const bool recorded = state.range(2) != 0;
    Game game(setup, mode, kSeed);
    game.StartRun();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-game-" + std::to_string(getpid()) + ".recording");
    std::optional<app::Recorder> recorder;
    if (recorded) {
        recorder.emplace(file, app::RecordingHeader{});
        game.Record(*recorder);
    }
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
                   modeName + (recorded ? ", recorded" : ""));
    if (recorded) {
        state.counters["recorded_bytes_per_frame"] =
            static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(frames);
        recorder.reset();
        std::filesystem::remove(file);
    }
}
BENCHMARK(BM_GameFrame)
    ->Args({kShipped, skyhop::Player::kSlidingMode, 0})
    ->Args({kShipped, skyhop::Player::kSlidingMode, 1})
    ->Args({kPlain, skyhop::Player::kSlidingMode, 0})
    ->Args({kPlain, skyhop::Player::kTiltMode, 0})
    ->MinTime(kMinSeconds)
    ->Unit(benchmark::kMicrosecond);

// Recording one window frame alone: a finger's move, the mouse's, an arrow key, and the frame line written
// out to the file; its time and its heap allocations.
void BM_RecordFrame(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-record-" + std::to_string(getpid()) + ".recording");
    app::Recorder recorder(file, app::RecordingHeader{});
    std::uint64_t frames = 0;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const float x = 100.0f + static_cast<float>(frames % 500) * 0.37f;
        const std::uint64_t before = bench::Allocations();
        using Kind = engine::InputEvent::Kind;
        recorder.Heard({.kind = Kind::FingerMove, .point = {x, 1400.25f}, .finger = 0});
        recorder.Heard({.kind = Kind::PointerMove, .point = {x, 1400.25f}});
        recorder.Heard({.kind = Kind::KeyDown, .key = engine::ArrowKey::Left});
        recorder.EndFrame({.fixed = false, .micros = 16'000 + static_cast<std::int64_t>(frames % 1'500)});
        allocated += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond);

} // namespace
