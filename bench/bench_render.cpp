// Frames of a real climb drawn with SDL's software renderer at 1080 x 1920, headless: the game as
// `skyhop --autoplay` plays it, world and interface, every frame drawn as a phone without a GPU would.
// The same seed plays the same frames on every run, so two builds draw the same pictures.

#include "app/Game.h"
#include "app/Options.h"
#include "scene/GameConfig.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 600; // ten seconds: past the start screen, every sprite in the climb rasterised
constexpr int kMeasuredFrames = 3000;

// The resident memory now, in MB; 0 where the system does not say.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The share p of the way up the sorted times.
double Percentile(const std::vector<double>& sorted, double p) {
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

// One drawn frame of an autoplay climb; the game's own step is outside the timing.
void BM_DrawClimbFrame(benchmark::State& state) {
    setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 0); // as the binary finds its assets beside itself
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyhop-bench-render";
    std::filesystem::remove_all(data);
    const app::ParsedOptions parsed =
        app::ParseOptions({"--headless", "--size", "1080x1920", "--autoplay", "--seed", "7", "--until",
                           "100000", "--data-dir", data.string()});
    const scene::GameConfig config = app::LoadConfig(parsed.options);
    app::Game game(parsed.options, &config, {}, true);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        game.Frame();
        game.Draw();
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(kMeasuredFrames);
    for (auto _ : state) {
        game.Frame();
        const auto start = std::chrono::steady_clock::now();
        game.Draw();
        const std::chrono::duration<double> drawn = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(drawn.count());
        milliseconds.push_back(drawn.count() * 1e3);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p90_ms"] = Percentile(milliseconds, 0.9);
    state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
    state.counters["resident_mb"] = ResidentMegabytes();
    state.SetLabel("1080x1920 software renderer, autoplay climb, seed 7");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_DrawClimbFrame)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
