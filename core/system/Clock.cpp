/*
 * Splits the system time into local calendar fields and packs such fields into single numbers for
 * measuring, comparing or seeding.
 */
#include "system/Clock.h"

#include <chrono>
#include <ctime>

namespace pm {

DateTime SystemClock::now()
{
    using namespace std::chrono;
    // One reading supplies both the seconds and the milliseconds, so the two cannot straddle a
    // tick.
    const auto t = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
    DateTime d;
    d.year = static_cast<uint16_t>(local.tm_year + 1900);
    d.month = static_cast<uint16_t>(local.tm_mon + 1);
    d.day = static_cast<uint16_t>(local.tm_mday);
    d.hour = static_cast<uint16_t>(local.tm_hour);
    d.minute = static_cast<uint16_t>(local.tm_min);
    d.second = static_cast<uint16_t>(local.tm_sec);
    d.msec = static_cast<uint16_t>(ms);
    return d;
}

int64_t localMilliseconds(const DateTime& t)
{
    using namespace std::chrono;
    const sys_days date = year_month_day{year{t.year}, month{t.month}, day{t.day}};
    const int64_t days = date.time_since_epoch().count();
    // Day 1 at 00:01:02.003 is 1441 minutes, so 86,460,000 + 2,003 = 86,462,003.
    return ((days * 24 + t.hour) * 60 + t.minute) * 60'000 + int64_t{t.second} * 1000 + t.msec;
}

int32_t dateNumber(const DateTime& t)
{
    // Two digits each for month and day make numeric order the date order.
    return (int32_t{t.year} * 100 + t.month) * 100 + t.day;
}

uint32_t clockSeed(const DateTime& t)
{
    // 00:01:02.345 gives 62 * 100 + 34 = 6234.
    return ((static_cast<uint32_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.msec / 10;
}

} // namespace pm
