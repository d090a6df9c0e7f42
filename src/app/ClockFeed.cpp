/*
 * Gives the seconds since launch, either the frame time handed in or the steady clock's, as chosen
 * at construction.
 */
#include "app/ClockFeed.h"

namespace app {

ClockFeed::ClockFeed(bool followsRealTime, Clock::time_point launched)
    : followsRealTime_(followsRealTime), launched_(launched) {}

double ClockFeed::Elapsed(double frameSeconds, Clock::time_point now) const {
    if (!followsRealTime_) return frameSeconds;
    return std::chrono::duration<double>(now - launched_).count();
}

} // namespace app
