// What the local clock reads after a stall: in a window a 20 s stop at 23:59:50 (one frame, its time capped)
// reads the new day, as does a launch that took that long; headless the frame time is the clock, so a run
// from
// --now repeats.

#include "app/ClockFeed.h"
#include "engine/LocalClock.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct StallCase {
    const char* name;
    std::int64_t loadingMicros;
    app::FrameStep step;
    const char* reads;
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class Stalls : public ::testing::TestWithParam<StallCase> {};

TEST_P(Stalls, ReadTheClockOfTheirMode) {
    app::ClockFeed feed(GetParam().loadingMicros);
    engine::LocalClock clock;
    clock.Start({2026, 5, 1, 23, 59, 50});
    constexpr double kFrameTime = 1.0 / 3; // a frame's time is capped
    clock.SetElapsed(feed.Elapsed(GetParam().step, kFrameTime));
    EXPECT_EQ(engine::FormatDateTime(clock.Now()), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stalls,
    ::testing::Values(
        StallCase{
            "WindowFollowsTheRealTime", 0, {.fixed = false, .micros = 20'000'000}, "2026-05-02 00:00:10"},
        StallCase{
            "WindowCountsItsLaunch", 20'000'000, {.fixed = false, .micros = 16'000}, "2026-05-02 00:00:10"},
        StallCase{"HeadlessFollowsTheFrames", 20'000'000, {.fixed = true}, "2026-05-01 23:59:50"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
