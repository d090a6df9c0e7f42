// Headless autoplay as a user runs it: `skyhop --headless --autoplay --seed N --until 3600`, a fresh process
// on a fresh data folder for each seed. The figure is game seconds per CPU second of the whole process (user
// and system time, launch included), read from the kernel's account of the child; run it under `taskset -c N`
// to hold the game to one core, as the child inherits the pinning. SKYHOP_AUTOPLAY_BINARY names another
// build's binary to time instead (with SKYHOP_ASSETS its assets), so two builds can be run side by side.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, Binary(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) throw std::runtime_error(std::string("cannot start ") + Binary());
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::filesystem::remove_all(data);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the autoplay run of seed " + std::to_string(seed) + " failed");
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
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
