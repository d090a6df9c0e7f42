/*
 * Checks the engine's local date handling: reading and writing date text, turning a date into a
 * count of seconds and back, and a clock that adds elapsed seconds to a start date. Two tables
 * drive parameterised tests, one for text and one for clock readings, and a plain test covers the
 * arithmetic between them. The cases sit mostly at the edges of years 1 to 9999. No state is
 * shared between cases, so rows can be added or moved freely.
 */
#include "engine/LocalClock.h"
#include "engine/LocalTime.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

// `text` is both the input and, for a valid row, the expected output.
struct DateText {
    const char* name;
    const char* text;
    bool valid;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the struct's raw
// bytes.
void PrintTo(const DateText& c, std::ostream* out) {
    *out << c.name;
}

class DateTexts : public ::testing::TestWithParam<DateText> {};

TEST_P(DateTexts, ParseOnlyTheOnePatternWithFieldsInRangeAndFormatBackTheSame) {
    const auto parsed = engine::ParseDateTime(GetParam().text);
    // ASSERT ends the case on a mismatch, so a wrongly accepted text is not formatted as well.
    ASSERT_EQ(parsed.has_value(), GetParam().valid);
    if (parsed) {
        EXPECT_EQ(engine::FormatDateTime(*parsed), GetParam().text);
    }
}

// The names become part of the test names, so they must be unique and hold no spaces. 2024 divides
// by 4 and has a 29 February; 2026 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTexts,
    ::testing::Values(
        DateText{"Plain", "2026-03-10 08:00:00", true}, DateText{"Earliest", "0001-01-01 00:00:00", true},
        DateText{"Latest", "9999-12-31 23:59:59", true}, DateText{"LeapDay", "2024-02-29 12:00:00", true},
        DateText{"NoLeapDay", "2026-02-29 12:00:00", false},
        DateText{"YearZero", "0000-06-01 12:00:00", false}, DateText{"Hour24", "2026-03-10 24:00:00", false},
        DateText{"Second60", "2026-03-10 23:59:60", false}, DateText{"Month13", "2026-13-01 00:00:00", false},
        DateText{"ShortFields", "2026-3-1 8:00:00", false}, DateText{"Slashes", "03/10/2026 08:00:00", false},
        DateText{"TrailingText", "2026-03-10 08:00:00Z", false},
        DateText{"SignedField", "2026-+3-10 08:00:00", false}, DateText{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallSeconds, CountEveryDayAs86400SecondsAcrossMonthsLeapYearsAndClockChanges) {
    using engine::LocalDateTime;
    // Fixes the origin of the count at the default-constructed value.
    EXPECT_EQ(engine::WallSeconds(LocalDateTime{}), 0);
    // The night European clocks go forward: still 48 hours from 08:00 to 08:00 two dates later.
    EXPECT_EQ(engine::WallSeconds({2026, 3, 31, 8, 0, 0}) - engine::WallSeconds({2026, 3, 29, 8, 0, 0}),
              172800);
    // Two days because 2024 has a 29 February: 2 * 86400 = 172800.
    EXPECT_EQ(engine::WallSeconds({2024, 3, 1, 0, 0, 0}) - engine::WallSeconds({2024, 2, 28, 0, 0, 0}),
              172800);
    for (const LocalDateTime t :
         {LocalDateTime{2026, 12, 31, 23, 59, 59}, LocalDateTime{2000, 2, 29, 0, 0, 1},
          LocalDateTime{1, 1, 1, 0, 0, 0}, LocalDateTime{9999, 12, 31, 23, 59, 59}})
        EXPECT_EQ(engine::FromWallSeconds(engine::WallSeconds(t)), t) << engine::FormatDateTime(t);
    // One second past the year's last carries through every field, from seconds up to the year.
    EXPECT_EQ(engine::FromWallSeconds(engine::WallSeconds({2026, 12, 31, 23, 59, 59}) + 1),
              (LocalDateTime{2027, 1, 1, 0, 0, 0}));
}

// The clock gives only dates the store can hold, whatever it is started at or fed.
struct ClockCase {
    const char* name;
    engine::LocalDateTime atLaunch;
    // Seconds; rows also pass negative, huge and NaN values.
    double elapsed;
    const char* reads;
};

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << c.name;
}

class ClockReadings : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockReadings, StayWithinYears1To9999) {
    engine::LocalClock clock;
    clock.Start(GetParam().atLaunch);
    clock.SetElapsed(GetParam().elapsed);
    EXPECT_EQ(engine::FormatDateTime(clock.Now()), GetParam().reads);
}

// Fractions are dropped: 23:59:50 plus 20.9 counts 20 seconds and reads 00:00:10 the next day.
// 1e30 is beyond a 64-bit integer, so converting it unchecked would be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockReadings,
    ::testing::Values(
        ClockCase{"AdvancesToTheWholeSecond", {2026, 5, 1, 23, 59, 50}, 20.9, "2026-05-02 00:00:10"},
        ClockCase{"ADayOfRealTime", {2026, 5, 1, 9, 0, 0}, 86400, "2026-05-02 09:00:00"},
        ClockCase{"LastSecondOf9999StaysThere", {9999, 12, 31, 23, 59, 59}, 2.5, "9999-12-31 23:59:59"},
        ClockCase{"AgesLaterStopsAt9999", {2026, 5, 1, 9, 0, 0}, 1e30, "9999-12-31 23:59:59"},
        ClockCase{"EarliestSecond", {1, 1, 1, 0, 0, 0}, 0, "0001-01-01 00:00:00"},
        ClockCase{"YearZeroReadsAsTheEarliestSecond", {0, 6, 1, 12, 0, 0}, 0, "0001-01-01 00:00:00"},
        ClockCase{"Year10000ReadsAsTheLatestSecond", {10000, 1, 1, 0, 0, 2}, 0, "9999-12-31 23:59:59"},
        ClockCase{"NegativeTimeCountsAsNone", {2026, 5, 1, 9, 0, 0}, -3600, "2026-05-01 09:00:00"},
        ClockCase{"NotANumberCountsAsNone",
                  {2026, 5, 1, 9, 0, 0},
                  std::numeric_limits<double>::quiet_NaN(),
                  "2026-05-01 09:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
