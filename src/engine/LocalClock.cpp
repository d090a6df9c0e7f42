#include "engine/LocalClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A system clock outside the years the game can hold (a faked one) reads as the nearest end.
void LocalClock::Start(const LocalDateTime& atLaunch) {
    const std::int64_t seconds = WallSeconds(atLaunch);
    atLaunch_ = seconds < WallSeconds(kEarliestDateTime) ? kEarliestDateTime
                : seconds > WallSeconds(kLatestDateTime) ? kLatestDateTime
                                                         : atLaunch;
    elapsed_ = 0;
}

void LocalClock::SetElapsed(double seconds) {
    elapsed_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
}

LocalDateTime LocalClock::Now() const {
    const std::int64_t launch = WallSeconds(atLaunch_);
    const std::int64_t latest = WallSeconds(kLatestDateTime);
    // Compared as reals first: no elapsed time can overflow the sum.
    if (static_cast<double>(launch) + std::floor(elapsed_) >= static_cast<double>(latest))
        return kLatestDateTime;
    return FromWallSeconds(launch + static_cast<std::int64_t>(elapsed_));
}

} // namespace engine
