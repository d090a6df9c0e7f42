// Launches as a user waits for them: the real skyhop binary started as a fresh process, timed from just
// before it is started to its first presented frame of the start screen, drawn headless at 1080x1920 with
// SDL's software renderer. Everything a process pays is in it: loading the libraries, SDL, the font, the
// set-up data, the store, the sprites (rasterised or read from the cache), the first step and the drawing.
// A first launch gets an empty data folder of its own; a later launch the folder the launch before it left,
// sprite cache and store included. The game tells the time of its first frame through SKYHOP_FIRST_FRAME_FD
// (app/FirstFrameNote.h), with the CPU time it has used by then, all threads.
//
// Run it under `taskset -c N`: the launched games inherit the pinning. With SKYHOP_LAUNCH_AGAINST naming
// another skyhop binary (its assets beside it), the launches alternate between the two, so both meet the same
// load, and the other's figures are given as before_*.

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

enum class Launch { First, Later };

constexpr int kLaunches = 15; // of each binary, for each kind of launch
constexpr double kNanosPerMilli = 1e6;

struct Timing {
    double wallMs = 0; // from just before the start to the first frame presented
    double cpuMs = 0;  // the process's CPU time by then
};

struct Binary {
    std::string path;
    std::string prefix; // of its counters
};

std::vector<Binary> Binaries() {
    std::vector<Binary> binaries{{SKYHOP_BINARY, ""}};
    if (const char* other = std::getenv("SKYHOP_LAUNCH_AGAINST"); other != nullptr && *other != '\0')
        binaries.push_back({other, "before_"});
    return binaries;
}

long long MonotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The environment of the launched game: this one's, with the binary's own assets and the descriptor of the
// first frame's note.
std::vector<std::string> ChildEnvironment(const std::string& binary, int noteDescriptor) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        if (!entry.starts_with("SKYHOP_ASSETS=") && !entry.starts_with("SKYHOP_FIRST_FRAME_FD="))
            variables.emplace_back(entry);
    }
    variables.push_back("SKYHOP_ASSETS=" + (std::filesystem::path(binary).parent_path() / "assets").string());
    variables.push_back("SKYHOP_FIRST_FRAME_FD=" + std::to_string(noteDescriptor));
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads the note's line until the game closes its end.
std::string ReadAll(int descriptor) {
    std::string text;
    std::array<char, 128> buffer{};
    for (;;) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got <= 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return text;
}

// One launch of the binary on the data folder, one frame long; waits for the process to end.
Timing LaunchOnce(const std::string& binary, const std::filesystem::path& data) {
    std::array<int, 2> note{};
    if (pipe2(note.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const int childEnd = fcntl(note[1], F_DUPFD, 10); // without close-on-exec, for the game
    close(note[1]);
    std::vector<std::string> args{binary,    "--headless", "--size",     "1080x1920",
                                  "--until", "0.001",      "--data-dir", data.string()};
    std::vector<std::string> variables = ChildEnvironment(binary, childEnd);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(variables);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const long long started = MonotonicNanos();
    const int failed = posix_spawn(&child, binary.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    close(childEnd);
    if (failed != 0) {
        close(note[0]);
        throw std::runtime_error("cannot start " + binary);
    }
    const std::string line = ReadAll(note[0]);
    close(note[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long presented = 0;
    long long cpu = 0;
    std::istringstream(line) >> presented >> cpu;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || presented <= started)
        throw std::runtime_error(binary + " --data-dir " + data.string() + " failed or drew no frame");
    return {static_cast<double>(presented - started) / kNanosPerMilli,
            static_cast<double>(cpu) / kNanosPerMilli};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_Launch(benchmark::State& state) {
    const auto launch = static_cast<Launch>(state.range(0));
    const std::vector<Binary> binaries = Binaries();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "skyhop-bench-launch";
    std::map<std::string, std::vector<Timing>> timings;
    for (auto _ : state) {
        std::filesystem::remove_all(root);
        for (const Binary& binary : binaries) { // a later launch finds what one launch before it left
            if (launch == Launch::Later) LaunchOnce(binary.path, root / (binary.prefix + "data"));
        }
        for (int i = 0; i < kLaunches; ++i) {
            for (const Binary& binary : binaries) {
                const std::filesystem::path data = root / (binary.prefix + "data");
                if (launch == Launch::First) {
                    std::filesystem::remove_all(data);
                    std::filesystem::create_directories(data);
                }
                timings[binary.prefix].push_back(LaunchOnce(binary.path, data));
            }
        }
    }
    std::filesystem::remove_all(root);
    for (const Binary& binary : binaries) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (const Timing& t : timings[binary.prefix]) {
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        state.counters[binary.prefix + "median_ms"] = Median(wall);
        state.counters[binary.prefix + "fastest_ms"] = *std::min_element(wall.begin(), wall.end());
        state.counters[binary.prefix + "cpu_ms"] = Median(cpu);
    }
    state.SetLabel(std::string(launch == Launch::First ? "first" : "later") +
                   " launch to the first frame, 1080x1920 headless, median of " + std::to_string(kLaunches));
}
BENCHMARK(BM_Launch)
    ->ArgName("later")
    ->Arg(static_cast<int>(Launch::First))
    ->Arg(static_cast<int>(Launch::Later))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
