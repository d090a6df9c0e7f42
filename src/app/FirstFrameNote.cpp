/*
 * Takes a descriptor number from the environment and later writes one line with two clock readings
 * to it. FromEnvironment yields a note only for a usable number; Write closes the descriptor, so
 * it must be called once per note.
 */
#include "app/FirstFrameNote.h"

#include "engine/Log.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <unistd.h>

namespace app {
namespace {

constexpr const char* kVariable = "SKYHOP_FIRST_FRAME_FD";
constexpr long long kNanosPerSecond = 1'000'000'000;

long long Nanos(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

} // namespace

std::optional<FirstFrameNote> FirstFrameNote::FromEnvironment() {
    const char* value = std::getenv(kVariable);
    if (value == nullptr) return std::nullopt;
    const std::string_view text = value;
    int descriptor = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
    // The whole text must be one number: "7" is taken, while "7x", "-1" and an empty text are
    // ignored with a warning.
    if (error != std::errc() || end != text.data() + text.size() || descriptor < 0) {
        engine::Warn(std::string(kVariable) + "=" + value + ": not a file descriptor number; ignored");
        return std::nullopt;
    }
    return FirstFrameNote(descriptor);
}

void FirstFrameNote::Write() const {
    // Both clocks are read before the line is built, so formatting and writing stay out of the
    // figures.
    const long long presented = Nanos(CLOCK_MONOTONIC);
    const long long cpu = Nanos(CLOCK_PROCESS_CPUTIME_ID);
    const std::string line = std::to_string(presented) + " " + std::to_string(cpu) + "\n";
    if (::write(descriptor_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        engine::Warn(std::string(kVariable) + ": cannot write the first frame's time");
    ::close(descriptor_);
}

} // namespace app
