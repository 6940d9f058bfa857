/*
 * Turns clock readings into a linear millisecond count, so a pause becomes a subtraction divided
 * by the tick period.
 */
#include "games/MissedTicks.h"

#include <algorithm>

namespace pm {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years run from March, which puts the leap day last: 1 March has doy 0, 1 January 306.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

int64_t clockMillis(const DateTime& t)
{
    const unsigned month = std::clamp<unsigned>(t.month, 1, 12);
    const unsigned day = std::clamp<unsigned>(t.day, 1, 31);
    const int64_t days = daysFromCivil(t.year, month, day);
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000LL + t.msec;
}

int64_t MissedTicks::resumed(const DateTime& at)
{
    if (!stoppedAt_)
        return 0;
    const int64_t elapsed = clockMillis(at) - *stoppedAt_;
    stoppedAt_.reset();
    if (elapsed <= 0 || periodMs_ <= 0)
        return 0;
    // The cap comes before the division: two days at 100 ms give 86,400,000 / 100 = 864,000 ticks.
    return std::min(elapsed, maxMillis) / periodMs_;
}

} // namespace pm
