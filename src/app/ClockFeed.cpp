#include "app/ClockFeed.h"

namespace app {

double ClockFeed::Elapsed(const FrameStep& step, double frameSeconds) {
    constexpr double kMicrosPerSecond = 1e6;
    if (step.fixed) return frameSeconds + step.Seconds();
    realMicros_ += step.micros;
    return static_cast<double>(realMicros_) / kMicrosPerSecond;
}

} // namespace app
