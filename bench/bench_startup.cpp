// Start-up: from launch to the first drawn frame of the start screen, headless at 1080 x 1920. Every step of
// a launch is in the measure: the command line parsed, the set-up data loaded and checked, SDL and the
// renderer up, the store opened, the scene built, its sprites checked, one frame stepped and drawn.
// Then the memory the game keeps resident while it plays and draws every frame at that size.

#include "app/Game.h"
#include "app/Options.h"
#include "scene/GameConfig.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A first launch (an empty data folder) or a later one (the store an earlier launch wrote).
enum class Launch { First, Later };

constexpr int kDrawnFrames = 1200; // 20 s of autoplay, menus and a run or two
constexpr double kBytesPerMB = 1e6;

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyhop-bench-startup";
    return data;
}

// What the process holds in memory now, as the kernel counts it.
double ResidentBytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Launches as skyhop does, up to the first drawn frame; the game is left open for the caller to close.
void LaunchToFirstFrame(const std::vector<std::string>& args, std::optional<app::Game>& game) {
    const app::ParsedOptions parsed = app::ParseOptions(args);
    const scene::GameConfig config = app::LoadConfig(parsed.options);
    game.emplace(parsed.options, &config, std::vector<app::ScriptCommand>{}, parsed.options.headless);
    game->Frame();
    game->Draw();
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 0); // as the binary finds its assets beside itself
    const auto launch = static_cast<Launch>(state.range(0));
    const std::filesystem::path& data = DataFolder();
    std::filesystem::remove_all(data);
    const std::vector<std::string> args{"--headless", "--size", "1080x1920", "--data-dir", data.string()};
    std::optional<app::Game> game;
    if (launch == Launch::Later) LaunchToFirstFrame(args, game);
    game.reset();
    for (auto _ : state) {
        LaunchToFirstFrame(args, game);
        state.PauseTiming(); // closing down is no part of the start
        game.reset();
        if (launch == Launch::First) std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    state.SetLabel(launch == Launch::First ? "first launch, 1080x1920 headless"
                                           : "later launch, 1080x1920 headless");
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->Arg(static_cast<int>(Launch::First))
    ->Arg(static_cast<int>(Launch::Later))
    ->Unit(benchmark::kMillisecond);

// A first launch in a process of its own, so the launch measured after it finds its raster cache and store as
// a later launch does, without the memory an earlier launch leaves with the allocator.
void LaunchOnceElsewhere(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        std::optional<app::Game> game;
        LaunchToFirstFrame(args, game);
        game.reset();
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The most the process holds while the autoplayer plays and every frame is drawn, from a later launch. Run it
// alone (--benchmark_filter=Resident) to see the game's own figure: memory the earlier benchmarks left with
// the allocator counts too.
void BM_ResidentWhileDrawing(benchmark::State& state) {
    setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 0);
    const std::vector<std::string> args{
        "--headless", "--size",  "1080x1920", "--autoplay", "--seed",
        "3",          "--until", "3600",      "--data-dir", DataFolder().string()};
    std::filesystem::remove_all(DataFolder());
    LaunchOnceElsewhere(args);
    std::optional<app::Game> game;
    double most = 0;
    for (auto _ : state) {
        LaunchToFirstFrame(args, game);
        for (int frame = 0; frame < kDrawnFrames; ++frame) {
            game->Frame();
            game->Draw();
            most = std::max(most, ResidentBytes());
        }
        game.reset();
    }
    std::filesystem::remove_all(DataFolder());
    state.counters["resident_MB"] = most / kBytesPerMB;
    state.SetLabel("autoplay, every frame drawn, 1080x1920 headless");
}
BENCHMARK(BM_ResidentWhileDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
