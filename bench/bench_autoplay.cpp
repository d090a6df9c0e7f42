// Headless autoplay as a user runs it: `skyhop --headless --autoplay --seed N --until 3600`, a fresh process
// on a fresh data folder for each seed. The figure is game seconds per CPU second of the whole process (user
// and system time, launch included), read from the kernel's account of the child; run it under `taskset -c N`
// to hold the game to one core, as the child inherits the pinning. SKYHOP_AUTOPLAY_BINARY names another
// build's binary to time instead (with SKYHOP_ASSETS its assets), so two builds can be run side by side.

#include "QuietChild.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kGameSeconds = 3600;

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

const char* Binary() {
    const char* other = std::getenv("SKYHOP_AUTOPLAY_BINARY");
    return other != nullptr && *other != '\0' ? other : SKYHOP_BINARY;
}

// Runs the game to the end and returns the CPU seconds it took.
double CpuSecondsOfRun(int seed) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skyhop-bench-autoplay-" + std::to_string(seed));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::vector<std::string> args{Binary(),
                                  "--headless",
                                  "--autoplay",
                                  "--seed",
                                  std::to_string(seed),
                                  "--until",
                                  std::to_string(kGameSeconds),
                                  "--data-dir",
                                  data.string()};
    const bench::ChildRun run = bench::RunQuietly(std::move(args));
    std::filesystem::remove_all(data);
    if (!run.Succeeded())
        throw std::runtime_error("the autoplay run of seed " + std::to_string(seed) + " failed");
    return Seconds(run.usage.ru_utime) + Seconds(run.usage.ru_stime);
}

void BM_AutoplayHour(benchmark::State& state) {
    setenv("SKYHOP_ASSETS", SKYHOP_BUILD_ASSETS, 0); // as the binary finds its assets beside itself
    const int seed = static_cast<int>(state.range(0));
    double cpu = 0;
    for (auto _ : state)
        cpu = CpuSecondsOfRun(seed);
    state.counters["cpu_s"] = cpu;
    state.counters["times_real_time"] = kGameSeconds / cpu;
    state.SetLabel("--headless --autoplay --until 3600, seed " + std::to_string(seed));
}
BENCHMARK(BM_AutoplayHour)->Arg(1)->Arg(7)->Arg(42)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
