#pragma once

#include "engine/LocalTime.h"

namespace engine {

// The game's local date and time: the reading at launch advanced by the seconds fed to it since. It is the
// one source of the local time; the app feeds it once a frame (the real elapsed time in a window, the frame
// time headless, so a run with --now repeats), and a replay can feed it the same way. It never reads past
// the last second of year 9999, so no date it gives is one the store could not hold.
class LocalClock {
public:
    void Start(const LocalDateTime& atLaunch);
    // Seconds since launch; a negative or non-finite number counts as none.
    void SetElapsed(double seconds);

    const LocalDateTime& AtLaunch() const { return atLaunch_; }
    double Elapsed() const { return elapsed_; }
    // To the whole second.
    LocalDateTime Now() const;

private:
    LocalDateTime atLaunch_;
    double elapsed_ = 0;
};

} // namespace engine
