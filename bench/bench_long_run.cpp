// Ten minutes of one game (36,000 frames at 60 Hz) steered by the demo player, timed frame by frame: the heap
// allocations once the column recycles, which should be none, and the cost of the game alone (the demo
// player's time taken out) while the score is near 0 and near 3000, which should be alike. The run goes on
// past ten minutes until the score has been near 3000 for a while; a lost run is restarted outside the
// figures.

#include "AllocationCounter.h"
#include "GameHarness.h"
#include "player/Player.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using bench::Game;

constexpr std::uint32_t kSeed = 7;
constexpr long kTenMinutes = 10 * 60 * 60;
constexpr long kMaxFrames = 6 * kTenMinutes;
constexpr int kLowScoreEnd = 300;
constexpr int kHighScoreBegin = 2700;
constexpr int kHighScoreEnd = 3300;
constexpr long kEnoughHighFrames = 2 * 60 * 60;

// The game's own time over the frames played within a band of scores.
struct ScoreBand {
    int begin;
    int end;
    long frames = 0;
    double seconds = 0;
    long enemies = 0;

    bool Holds(int score) const { return score >= begin && score < end; }
    void Add(int score, double frameSeconds, int activeEnemies) {
        if (!Holds(score)) return;
        ++frames;
        seconds += frameSeconds;
        enemies += activeEnemies;
    }
    double MicrosecondsPerFrame() const { return frames == 0 ? 0 : seconds * 1e6 / frames; }
    double EnemiesPerFrame() const { return frames == 0 ? 0 : static_cast<double>(enemies) / frames; }
};

struct Played {
    std::uint64_t allocatedInTenMinutes = 0;
    std::uint64_t allocatedInPlay = 0;
    std::uint64_t allocatedAtRunEnds = 0; // in the frames where a run is lost, saved and shown as lost
    long frames = 0;
    int runs = 1;
    int bestScore = 0;
    ScoreBand low{0, kLowScoreEnd};
    ScoreBand high{kHighScoreBegin, kHighScoreEnd};
};

// The frames of each band are played through a function of their own, so that a profiler counts them apart:
// `valgrind --tool=callgrind --separate-callers=3` gives `engine::Scene::Step` below each.
[[gnu::noipa]] void FrameAtScore0(Game& game) {
    game.Frame();
}
[[gnu::noipa]] void FrameAtScore3000(Game& game) {
    game.Frame();
}
[[gnu::noipa]] void FrameAtOtherScores(Game& game) {
    game.Frame();
}

void PlayFrame(Game& game, int score, const Played& played) {
    if (played.low.Holds(score)) {
        FrameAtScore0(game);
    } else if (played.high.Holds(score)) {
        FrameAtScore3000(game);
    } else {
        FrameAtOtherScores(game);
    }
}

// Plays the seeded game; the call stacks of allocations in play are kept.
Played Play(bench::Setup setup) {
    Played played;
    Game game(setup, skyhop::Player::kSlidingMode, kSeed);
    game.StartRun();
    long& frame = played.frames;
    for (; frame < kMaxFrames && (frame < kTenMinutes || played.high.frames < kEnoughHighFrames); ++frame) {
        if (!game.Running()) {
            game.StartRun();
            ++played.runs;
        }
        const int score = game.Score();
        const std::uint64_t allocationsBefore = bench::Allocations();
        const double steeringBefore = game.SteeringSeconds();
        bench::NoteCallSites(true);
        const auto start = std::chrono::steady_clock::now();
        PlayFrame(game, score, played);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        bench::NoteCallSites(false);
        const std::uint64_t allocated = bench::Allocations() - allocationsBefore;
        if (game.Running()) {
            played.allocatedInPlay += allocated;
            bench::KeepNotedCallSites();
        } else {
            played.allocatedAtRunEnds += allocated;
            bench::DropNotedCallSites();
        }
        if (frame + 1 == kTenMinutes) played.allocatedInTenMinutes = played.allocatedInPlay;
        const double gameSeconds = took.count() - (game.SteeringSeconds() - steeringBefore);
        const int enemies = game.ActiveEnemies();
        played.low.Add(score, gameSeconds, enemies);
        played.high.Add(score, gameSeconds, enemies);
        played.bestScore = std::max(played.bestScore, game.Score());
    }
    return played;
}

void BM_TenMinuteRun(benchmark::State& state) {
    const bench::Setup setup = static_cast<bench::Setup>(state.range(0));
    for (auto _ : state) {
        const Played played = Play(setup);
        state.counters["allocs_in_10_min"] = static_cast<double>(played.allocatedInTenMinutes);
        state.counters["allocs_in_play"] = static_cast<double>(played.allocatedInPlay);
        state.counters["allocs_at_run_ends"] = static_cast<double>(played.allocatedAtRunEnds);
        state.counters["frames"] = static_cast<double>(played.frames);
        state.counters["runs"] = played.runs;
        state.counters["best_score"] = played.bestScore;
        state.counters["game_us_score_0"] = played.low.MicrosecondsPerFrame();
        state.counters["game_us_score_3000"] = played.high.MicrosecondsPerFrame();
        state.counters["frames_score_0"] = static_cast<double>(played.low.frames);
        state.counters["frames_score_3000"] = static_cast<double>(played.high.frames);
        state.counters["enemies_score_0"] = played.low.EnemiesPerFrame();
        state.counters["enemies_score_3000"] = played.high.EnemiesPerFrame();
        if (played.allocatedInPlay > 0) {
            std::fprintf(stderr, "Allocations in play after the first recycle, by call stack:\n");
            bench::PrintCallSites(stderr);
        }
    }
    state.SetLabel(setup == bench::kShipped ? "shipped config" : "no coins, hats or rockets");
}
BENCHMARK(BM_TenMinuteRun)
    ->Arg(bench::kShipped)
    ->Arg(bench::kPlain)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
