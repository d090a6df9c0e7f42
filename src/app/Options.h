#pragma once

#include "engine/LocalTime.h"
#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<engine::Vec2> size; // pixels
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<engine::LocalDateTime> now; // the local clock at launch
    std::optional<std::filesystem::path> configDir;
    std::optional<std::filesystem::path> script;
    bool autoplay = false;
    std::optional<double> until; // seconds of frame time
    std::optional<std::filesystem::path> logFile;
    bool verbose = false; // the diagnostic lines on standard error too
    std::optional<std::filesystem::path> reportFile;
    std::optional<std::filesystem::path> screenshotFile;
    std::optional<long> monkey; // random events to give, with the invariants checked every frame
    bool listControls = false;
};

inline constexpr long kMaxMonkeyEvents = 10'000'000;

// The screen sizes --size accepts, pixels a side: a window larger than SDL's limit cannot be made, and
// below the smallest the interface has no room for its buttons.
inline constexpr int kSmallestSide = 100;
inline constexpr int kLargestSide = 16384;
// The longest --until, seconds (about 115 days).
inline constexpr double kLongestUntil = 1e7;

// The result of reading the command line: options to run with, or an exit code with what to print.
struct ParsedOptions {
    Options options;
    std::optional<int> exitCode; // set when the program should stop at once (help: 0, a bad option: 2)
    std::string message;         // help text or the error
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Whether a file can be made there: its folder exists (a bare name lands in the working folder).
bool FolderExistsFor(const std::filesystem::path& file);

} // namespace app
