// The demo player's hazard model: when a thrown hero is at a box's height, and where a moving hazard may be.

#include "autoplay/HazardModel.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using autoplay::Band;
using autoplay::Box;

constexpr float kTolerance = 1e-4f;

struct BandCase {
    const char* name;
    autoplay::Throw hero;
    Box box;
    float boxSpeed;
    Band first;
    Band second;
};

class Bands : public ::testing::TestWithParam<BandCase> {};

void ExpectBand(const Band& expected, const Band& actual, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(actual.crossed, expected.crossed);
    if (!expected.crossed) return;
    EXPECT_EQ(actual.rising, expected.rising);
    EXPECT_NEAR(actual.enter, expected.enter, kTolerance);
    EXPECT_NEAR(actual.leave, expected.leave, kTolerance);
}

TEST_P(Bands, AreTheStretchesOfTheJumpAtTheBoxHeight) {
    const BandCase& c = GetParam();
    const auto bands = autoplay::BandsAt(c.hero, c.box, c.boxSpeed);
    ExpectBand(c.first, bands[0], "first");
    ExpectBand(c.second, bands[1], "second");
}

// Thrown up at 10 under a gravity of 10, the hero's centre tops out 5 above where it started. The hero and
// the boxes are 1 high, so the centre is at a box's height within 1 of the box's centre.
constexpr autoplay::Throw kUp{0, 10, 10, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Jumps, Bands,
    ::testing::Values(
        BandCase{"NoCrossingBelowTheApex", kUp, {{0, 6.5f}, {1, 0.5f}}, 0, {}, {}},
        // The top of the jump (5) lies within the box's heights (4 to 6): one band, up to 4 and back down.
        BandCase{"APassThroughTheTop", kUp, {{0, 5}, {1, 0.5f}}, 0, {true, true, 0.5528f, 1.4472f}, {}},
        // Passed on the way up between heights 1 and 3, and again on the way down.
        BandCase{"SeparateRisingAndFallingBands",
                 kUp,
                 {{0, 2}, {1, 0.5f}},
                 0,
                 {true, true, 0.1056f, 0.3675f},
                 {true, false, 1.6325f, 1.8944f}},
        // The same box rising at 5: the hero gains on it at 5 only and meets it through the top of that.
        BandCase{"ABoxThatMoves", kUp, {{0, 2}, {1, 0.5f}}, 5, {true, true, 0.2764f, 0.7236f}, {}},
        // Already falling from 5: only the way down, and it does not rise there.
        BandCase{
            "OnlyTheWayDown", {5, 0, 10, 0.5f}, {{0, 2}, {1, 0.5f}}, 0, {true, false, 0.6325f, 0.8944f}, {}},
        BandCase{"NoGravityNoBand", {0, 10, 0, 0.5f}, {{0, 2}, {1, 0.5f}}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpotCase {
    const char* name;
    float x;
    float speed;
    autoplay::Shuttle course;
    bool rising;
    float t;
    float centre;
    float spread;
};

class Spots : public ::testing::TestWithParam<SpotCase> {};

TEST_P(Spots, AreWhereTheHazardMayHaveGot) {
    const SpotCase& c = GetParam();
    const autoplay::Spot spot = autoplay::SpotAt(c.x, c.speed, c.course, c.rising, c.t);
    EXPECT_NEAR(spot.centre, c.centre, kTolerance);
    EXPECT_NEAR(spot.spread, c.spread, kTolerance);
}

// A course from 0 to 4, seen turning at both ends.
constexpr autoplay::Shuttle kKnownCourse{0, 4, true, true, 1};

INSTANTIATE_TEST_SUITE_P(
    Movers, Spots,
    ::testing::Values(SpotCase{"StillStaysPut", 2, 0, {}, true, 1, 2, 0},
                      // Not yet seen turning: it may have gone either way as far as its speed carries it.
                      SpotCase{"UnknownCourseSpreadsBothWays", 2, 3, {2, 2}, true, 1, 2, 3},
                      SpotCase{"UnknownCourseOnTheWayDownOnlyCloseBy", 2, 3, {2, 2}, false, 1, 2, 1},
                      // From 3 heading up at 2 for 1.5 s: to the end at 4, then back to 2.
                      SpotCase{"KnownCourseTurnsBackAtItsEnd", 3, 2, kKnownCourse, true, 1.5f, 2, 0.2f},
                      SpotCase{"KnownCourseHeadingDown", 3, -2, kKnownCourse, true, 2, 1, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// The shortcut for a course's unfolded place gives std::fmod's value bit for bit, at its edges too.
TEST(Remainder, IsFmodExactly) {
    for (const float b : {2e-4f, 0.7f, 8.0f, 3e38f}) {
        for (const float a : {0.0f, b * 0.5f, std::nextafter(b, 0.0f), b,
                              std::nextafter(b, std::numeric_limits<float>::infinity()), b * 1.5f,
                              std::nextafter(2 * b, 0.0f), 2 * b, 5.25f * b, -0.5f * b, -3 * b}) {
            SCOPED_TRACE(testing::Message() << a << " % " << b);
            const float expected = std::fmod(a, b);
            const float actual = autoplay::Remainder(a, b);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected));
        }
    }
}

} // namespace
