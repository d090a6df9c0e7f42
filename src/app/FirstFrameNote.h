#pragma once

#include <optional>

namespace app {

// For a benchmark that launches the game: with SKYHOP_FIRST_FRAME_FD=N in the environment, the game draws its
// frames headless too, as a window does, and once its first frame is presented writes to descriptor N one
// line, "MONOTONIC_NS CPU_NS": the monotonic clock then and the CPU time the process has used, all threads,
// in nanoseconds. The launcher reads the clock before it starts the process, so the difference is the launch
// as a user waits for it.
class FirstFrameNote {
public:
    // The note the environment asks for; none, with a warning, when the variable is not a descriptor number.
    static std::optional<FirstFrameNote> FromEnvironment();

    // Writes the line and closes the descriptor.
    void Write() const;

private:
    explicit FirstFrameNote(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace app
