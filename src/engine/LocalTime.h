#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A reading of the local wall clock, field by field, with no time zone.
struct LocalDateTime {
    int year = 1;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The first and the last second the game's dates can hold: years 1 to 9999.
inline constexpr LocalDateTime kEarliestDateTime{1, 1, 1, 0, 0, 0};
inline constexpr LocalDateTime kLatestDateTime{9999, 12, 31, 23, 59, 59};

// Seconds since 0001-01-01 00:00:00 with every day 86400 s long: differences follow the clock's fields, so a
// daylight-saving change moves no line drawn in hours.
std::int64_t WallSeconds(const LocalDateTime& t);
LocalDateTime FromWallSeconds(std::int64_t seconds);
bool SameDate(const LocalDateTime& a, const LocalDateTime& b);
// Whether a's calendar date comes before b's, whatever the times of day.
bool DateBefore(const LocalDateTime& a, const LocalDateTime& b);

// "YYYY-MM-DD HH:MM:SS", whatever the system's regional settings.
std::string FormatDateTime(const LocalDateTime& t);
// Only that pattern, each field in range (years 1 to 9999, February 29 in leap years only); nullopt
// otherwise.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

LocalDateTime FromTm(const std::tm& tm);
// The system's local date and time now.
LocalDateTime SystemLocalNow();

} // namespace engine
