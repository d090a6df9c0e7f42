// Start-up: from launch to the first drawn frame of the start screen, headless at 1080 x 1920. Every step of
// a launch is in the measure: the command line parsed, the set-up data loaded and checked, SDL and the
// renderer up, the store opened, the scene built, its sprites checked, one frame stepped and drawn.

#include "app/Game.h"
#include "app/Options.h"
#include "scene/GameConfig.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A first launch (an empty data folder) or a later one (the store an earlier launch wrote).
enum class Launch { First, Later };

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyhop-bench-startup";
    return data;
}

// Launches as skyhop does, up to the first drawn frame; the game is left open for the caller to close.
void LaunchToFirstFrame(const std::vector<std::string>& args, std::optional<app::Game>& game) {
    const app::ParsedOptions parsed = app::ParseOptions(args);
    const scene::GameConfig config = app::LoadConfig(parsed.options);
    game.emplace(parsed.options, &config, app::ScriptFile{}, parsed.options.headless);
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

} // namespace
