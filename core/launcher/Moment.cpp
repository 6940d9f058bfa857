/*
 * Converts between calendar dates, day numbers and the text kept in the settings file. dayNumber
 * and civilDate are inverses built on the same March-based eras, so a change to one must be
 * matched in the other. parseMoment checks the text before handing it to dayNumber, which checks
 * nothing itself.
 */
#include "launcher/Moment.h"

#include <cstdio>

namespace pm::launcher {

namespace {

struct CivilDate {
    int64_t year;
    unsigned month, day;
};

// Counted in 400-year eras of 146097 days whose years start on 1 March, so
// the leap day falls at the end of a year and needs no special case.
CivilDate civilDate(int64_t days)
{
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down: -1 gives
    // era -1, not 0.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The corrections take out leap days before dividing. The last one matters only on an era's
    // final day, 146096: it gives 145999 / 365 = 399, where 146000 would give year 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a March-based year, so they belong to the next calendar year.
    return {static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool isLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned daysInMonth(int64_t year, unsigned month)
{
    static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

} // namespace

int64_t dayNumber(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The fraction counts the days in the months since March: for 17 June it is 461 / 5 = 92, and
    // the day of the year is 108, counted from 0.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

Moment momentOf(const DateTime& t)
{
    return {dayNumber(t.year, t.month, t.day), t.hour * 60 + t.minute};
}

int64_t millisecondsUntil(const DateTime& now, Moment m)
{
    const Moment here = momentOf(now);
    // From 23:59:30 to 00:01 the next day this is 1440 - 1438 = 2 minutes, less 30 seconds: 90000
    // ms.
    const int64_t minutes = (m.day - here.day) * minutesPerDay + (m.minute - here.minute);
    return minutes * 60'000 - (now.second * 1000 + now.msec);
}

std::string formatMoment(Moment m)
{
    const CivilDate date = civilDate(m.day);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02d:%02d", static_cast<long long>(date.year),
                  date.month, date.day, m.minute / 60, m.minute % 60);
    return text;
}

std::optional<Moment> parseMoment(std::string_view text)
{
    // Exactly "YYYY-MM-DD HH:MM": four-digit years keep the text unambiguous.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    // Digits only, so a sign or a space is refused; four digits at most cannot overflow.
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<unsigned> {
        unsigned value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2);
    if (!year || !month || !day || !hour || !minute)
        return std::nullopt;
    // The month is tested first because daysInMonth uses it as an array index.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23
        || *minute > 59)
        return std::nullopt;
    return Moment{dayNumber(*year, *month, *day), static_cast<int32_t>(*hour * 60 + *minute)};
}

} // namespace pm::launcher
