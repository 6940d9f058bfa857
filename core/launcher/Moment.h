// A local date and minute, the grain at which the launcher plans: the
// parliamentary appearance is kept in the settings file as "2026-06-17 15:42".
// Days are counted from 1970-01-01 on the proleptic Gregorian calendar, so
// "the day after" and "within n days" are plain integer sums.
#pragma once

#include "system/Clock.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm::launcher {

inline constexpr int32_t minutesPerDay = 24 * 60;

struct Moment {
    int64_t day = 0;     // days since 1970-01-01
    int32_t minute = 0;  // minute of that day, 0 to 1439
    auto operator<=>(const Moment&) const = default;
};

int64_t dayNumber(int64_t year, unsigned month, unsigned day);
// The moment a clock reading falls in (its seconds dropped).
Moment momentOf(const DateTime& t);
// Milliseconds from the clock reading to the start of the moment; negative when
// the moment has begun.
int64_t millisecondsUntil(const DateTime& now, Moment m);

std::string formatMoment(Moment m);
// "YYYY-MM-DD HH:MM" with a real date and time, else nothing.
std::optional<Moment> parseMoment(std::string_view text);

} // namespace pm::launcher
