// The most memory the game holds resident while it plays and draws every frame at 1080 x 1920: a fresh
// process of skyhop-drawing (skyhop's run with every frame drawn, headless at the fixed step) per launch, on
// a fresh data folder for the first launch and on the folder a first launch left for the later one. The
// figure is the child's peak resident set as the kernel counts it (ru_maxrss); run it under `taskset -c N`
// to hold the game to one core, as the child inherits the pinning.

#include "QuietChild.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A first launch (an empty data folder) or a later one (the raster cache and store a first launch left).
enum class Launch { First, Later };

constexpr double kBytesPerMB = 1e6;
constexpr double kBytesPerKiB = 1024;

const std::filesystem::path& DataFolder() {
    // The pid keeps two runs at once, from two checkouts, out of each other's folder.
    static const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skyhop-bench-memory-" + std::to_string(getpid()));
    return data;
}

// Plays the run to its end and returns the most the process held resident, in bytes.
double PeakResidentOfRun() {
    std::vector<std::string> args{
        SKYHOP_DRAWING, "--headless", "--size",     "1080x1920",          "--autoplay", "--seed", "3",
        "--until",      "60",         "--data-dir", DataFolder().string()};
    const bench::ChildRun run = bench::RunQuietly(std::move(args));
    if (!run.Succeeded()) throw std::runtime_error("the drawn autoplay run failed");
    return static_cast<double>(run.usage.ru_maxrss) * kBytesPerKiB;
}

void BM_PeakResidentWhileDrawing(benchmark::State& state) {
    setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 0); // as the binary finds its assets beside itself
    const auto launch = static_cast<Launch>(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(DataFolder());
        if (launch == Launch::Later) PeakResidentOfRun();
        peak = PeakResidentOfRun();
    }
    std::filesystem::remove_all(DataFolder());
    state.counters["peak_MB"] = peak / kBytesPerMB;
    state.SetLabel(launch == Launch::First ? "first launch, autoplay 60 s, every frame drawn, 1080x1920"
                                           : "later launch, autoplay 60 s, every frame drawn, 1080x1920");
}
BENCHMARK(BM_PeakResidentWhileDrawing)
    ->Arg(static_cast<int>(Launch::First))
    ->Arg(static_cast<int>(Launch::Later))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
