#pragma once

#include <chrono>

namespace app {

// What the game's local clock reads as the time since launch, the one place its source is chosen: in a window
// the real (monotonic) time, however long a frame took or the program slept in the background; headless the
// frame time, so a run from --now repeats. A replay can feed the clock the same way.
class ClockFeed {
public:
    using Clock = std::chrono::steady_clock;

    ClockFeed(bool followsRealTime, Clock::time_point launched);
    // Seconds since launch, given the frame time so far and the moment it is asked.
    double Elapsed(double frameSeconds, Clock::time_point now) const;

private:
    bool followsRealTime_;
    Clock::time_point launched_;
};

} // namespace app
