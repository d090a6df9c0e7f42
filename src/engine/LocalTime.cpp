/*
 * Turns calendar readings into a count of seconds since 0001-01-01 and back, and reads and writes
 * them as text. WallSeconds and FromWallSeconds are inverses built on DaysFromCivil and
 * CivilFromDays, which share one day numbering, so a change to one needs the matching change in
 * the other. ParseDateTime checks the range of each field; the conversions take their fields as
 * given.
 */
#include "engine/LocalTime.h"

#include <charconv>
#include <cstdio>
#include <tuple>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMaxYear = 9999;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    // The month must be 1 to 12 to index the table; ParseDateTime checks it before it calls.
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 on the proleptic Gregorian calendar (after H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Division rounds toward zero, which is right while y is not negative: years from 1 on.
    const std::int64_t era = y / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Months count from March (0) to February (11), so a leap day comes last and shifts no other
    // month. 0001-01-01 has y 0 and month 10: (153 * 10 + 2) / 5 + 1 - 1 = 306, less 306 is day 0.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr std::int64_t kDaysBeforeYear1 = 306; // from 0000-03-01, where the eras start
    return era * 146097 + dayOfEra - kDaysBeforeYear1;
}

LocalDateTime CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    // An era is 400 years, 146097 days; the subtraction makes a negative z round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Leap days come out before the division by 365, or late days would spill into the next year.
    // The era's last day gives (146096 - 100 + 4 - 1) / 365 = 399.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

// A field of exactly `width` digits starting at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
    int value = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + width, value);
    if (error != std::errc() || end != first + width) return std::nullopt;
    return value;
}

} // namespace

std::int64_t WallSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromWallSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // -1 splits into day 0 and rest -1, which becomes day -1 at 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    LocalDateTime t = CivilFromDays(days);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool SameDate(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool DateBefore(const LocalDateTime& a, const LocalDateTime& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

std::string FormatDateTime(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    constexpr std::string_view kPattern = "YYYY-MM-DD HH:MM:SS";
    if (text.size() != kPattern.size()) return std::nullopt;
    // Capitals stand for digits; other characters must match exactly. This must pass before the
    // Digits calls below, whose results are dereferenced unchecked.
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] >= 'A' && kPattern[i] <= 'Z' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    LocalDateTime t;
    t.year = *Digits(text, 0, 4);
    t.month = *Digits(text, 5, 2);
    t.day = *Digits(text, 8, 2);
    t.hour = *Digits(text, 11, 2);
    t.minute = *Digits(text, 14, 2);
    t.second = *Digits(text, 17, 2);
    if (t.year < 1 || t.year > kMaxYear || t.month < 1 || t.month > 12) return std::nullopt;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

LocalDateTime FromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime SystemLocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromTm(local);
}

} // namespace engine
