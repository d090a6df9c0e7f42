#pragma once

#include "app/Recording.h"

#include <cstdint>

namespace app {

// What the game's local clock reads as the time since launch, the one place its source is chosen, frame by
// frame from the frame's step: after a window's frames, the real (monotonic) time they took since launch,
// however long a frame took or the program slept in the background (the steps count it to the microsecond);
// after headless frames, the frame time, so a run from --now repeats. A replay feeds it the recorded steps,
// so its clock reads as the recorded session's did.
class ClockFeed {
public:
    // loadingMicros: a window's time from launch to its first frame.
    explicit ClockFeed(std::int64_t loadingMicros = 0) : realMicros_(loadingMicros) {}
    // Seconds since launch in the frame about to take this step, after frameSeconds of frame time.
    double Elapsed(const FrameStep& step, double frameSeconds);

private:
    std::int64_t realMicros_; // a window's real time so far
};

} // namespace app
