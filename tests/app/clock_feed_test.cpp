// What the local clock reads after a stall: in a window a 20 s stop at 23:59:50 (one frame, its time capped)
// reads the new day; headless the frame time is the clock, so a run from --now repeats.

#include "app/ClockFeed.h"
#include "engine/LocalClock.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;

struct StallCase {
    const char* name;
    bool window;
    const char* reads;
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class Stalls : public ::testing::TestWithParam<StallCase> {};

TEST_P(Stalls, ReadTheClockOfTheirMode) {
    const app::ClockFeed::Clock::time_point launched{};
    const app::ClockFeed feed(GetParam().window, launched);
    engine::LocalClock clock;
    clock.Start({2026, 5, 1, 23, 59, 50});
    constexpr double kCappedFrame = 1.0 / 3;
    clock.SetElapsed(feed.Elapsed(kCappedFrame, launched + 20s));
    EXPECT_EQ(engine::FormatDateTime(clock.Now()), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Table, Stalls,
                         ::testing::Values(StallCase{"WindowFollowsTheRealTime", true, "2026-05-02 00:00:10"},
                                           StallCase{"HeadlessFollowsTheFrames", false,
                                                     "2026-05-01 23:59:50"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
