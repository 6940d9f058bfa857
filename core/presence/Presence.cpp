/*
 * Reads the quiet, mute and step-aside settings from an ini file, works out from them and a given
 * time whether it is quiet and how soon to ask again, and writes single settings back. Settings
 * from readSettings go with the clock into isQuiet, whose answer then goes into stanceOf. The
 * parsers answer unreadable text with nullopt, which readSettings turns into a note. No state is
 * kept between calls, so a Settings already held doesn't show a later write until the file is read
 * again.
 */
#include "presence/Presence.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pm::presence {

using launcher::Moment;
using launcher::minutesPerDay;

namespace {

constexpr int64_t marginMs = 50;  // a wake-up lands surely past the minute it aims at

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 may have.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's characters, so that text must outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A clock time read from the file, with a note when it is there but unreadable.
std::optional<int32_t> readClock(const IniFile& ini, const char* key, std::vector<std::string>& notes)
{
    const auto raw = ini.find(section, key);
    // A blank value counts as not set and leaves no note; only text that fails to parse does.
    if (!raw || trimmed(*raw).empty())
        return std::nullopt;
    const auto value = parseClock(*raw);
    if (!value)
        notes.push_back(std::string("\"") + key + "\" holds \"" + *raw
                        + "\", which is no time of day (HH:MM): no daily quiet hours.");
    return value;
}

} // namespace

std::string formatClock(int32_t minuteOfDay)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

std::optional<int32_t> parseClock(std::string_view text)
{
    text = trimmed(text);
    const auto colon = text.find(':');
    // One or two hour digits and exactly two minute digits: "9:05" has its colon at 1 and size 4,
    // while "9:5" is refused for its size of 3.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int32_t hour = 0, minute = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        int32_t& part = i < colon ? hour : minute;
        part = part * 10 + (text[i] - '0');
    }
    // "24:00" is refused; a span up to midnight ends at "00:00" and takes the across-midnight
    // path.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return hour * 60 + minute;
}

std::string formatDays(uint8_t days)
{
    std::string out;
    for (int d = 0; d < 7; ++d) {
        if (!(days & (1u << d)))
            continue;
        if (!out.empty())
            out += ',';
        out += dayNames[d];
    }
    return out;
}

std::optional<uint8_t> parseDays(std::string_view text)
{
    uint8_t days = 0;
    // A named copy, because the names below are views into it.
    const std::string all = lower(text);
    std::size_t start = 0;
    // With <=, empty text or a trailing comma gives one last empty name, which is skipped. "mon,
    // wed" sets bits 0 and 2, giving 5.
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string_view name = trimmed(std::string_view(all).substr(start, end - start));
        if (!name.empty()) {
            const auto found = std::find(std::begin(dayNames), std::end(dayNames), name);
            // One unknown name rejects the whole list, even when the others are good.
            if (found == std::end(dayNames))
                return std::nullopt;
            days |= static_cast<uint8_t>(1u << (found - std::begin(dayNames)));
        }
        start = end + 1;
    }
    return days;
}

Settings readSettings(const std::filesystem::path& settingsFile)
{
    Settings settings;
    const IniFile ini(settingsFile);
    settings.mute = ini.ReadBool(section, "mute", false);
    settings.stepAside = ini.ReadBool(section, "stepaside", true);

    if (const auto raw = ini.find(section, "quietuntil"); raw && !trimmed(*raw).empty()) {
        settings.quietUntil = launcher::parseMoment(trimmed(*raw));
        if (!settings.quietUntil)
            settings.notes.push_back("\"quietuntil\" holds \"" + *raw
                                     + "\", which is no date and time: Pimbo is not quiet for it.");
    }

    const auto from = readClock(ini, "quietfrom", settings.notes);
    const auto to = readClock(ini, "quietto", settings.notes);
    if (from && to) {
        DailyQuiet daily{*from, *to, DailyQuiet{}.days};
        // A missing key keeps the default Monday to Friday; a list without names gives a mask of
        // 0, so the span starts on no day.
        if (const auto raw = ini.find(section, "quietdays")) {
            if (const auto days = parseDays(*raw))
                daily.days = *days;
            else {
                settings.notes.push_back("\"quietdays\" holds \"" + *raw
                                         + "\", which is no list of days (mon,tue,...): no daily "
                                           "quiet hours.");
                // Leaves before daily is set, while the settings read so far stay in force.
                return settings;
            }
        }
        settings.daily = daily;
    }
    return settings;
}

// Adding 3 makes day 0 a Thursday (3). The second +7 and %7 serve days before 1970: day -4 gives
// -1, then 6, a Sunday.
int weekday(int64_t dayNumber)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber + 3) % 7 + 7) % 7);
}

namespace {

bool inDailySpan(const DailyQuiet& daily, const Moment& here)
{
    auto startsOn = [&](int64_t day) { return (daily.days >> weekday(day)) & 1u; };
    const int32_t m = here.minute;
    if (daily.from < daily.to)
        return startsOn(here.day) && m >= daily.from && m < daily.to;
    // The morning part belongs to the day before: with 22:00 to 06:00 starting on Friday, Saturday
    // 05:59 tests Friday's bit.
    if (daily.from > daily.to)  // across midnight: the evening part, then the morning part
        return (startsOn(here.day) && m >= daily.from) || (startsOn(here.day - 1) && m < daily.to);
    return false;
}

bool untilHolds(const Moment& until, const Moment& here)
{
    const int64_t ahead = (until.day - here.day) * minutesPerDay + (until.minute - here.minute);
    // The end minute itself is no longer quiet. The upper limit is 31 hours, 1860 minutes.
    return ahead > 0 && ahead <= longestQuietMinutes;
}

} // namespace

bool isQuiet(const Settings& settings, const DateTime& now)
{
    const Moment here = launcher::momentOf(now);
    if (settings.quietUntil && untilHolds(*settings.quietUntil, here))
        return true;
    return settings.daily && inDailySpan(*settings.daily, here);
}

int64_t msUntilChange(const Settings& settings, const DateTime& now)
{
    int64_t soonest = 60'000;
    const int64_t intoMinute = now.second * 1000 + now.msec;
    auto minutesAhead = [&](int32_t minuteOfDay) {
        const int32_t here = now.hour * 60 + now.minute;
        const int32_t ahead = ((minuteOfDay - here) % minutesPerDay + minutesPerDay) % minutesPerDay;
        // An edge in the current minute has already taken effect, so the next one is a day away. A
        // 0 here would cut the wait to the 50 ms floor for the rest of that minute.
        return ahead == 0 ? minutesPerDay : ahead;
    };
    // The days mask is ignored: an edge on an unselected day only causes an early wake-up. At
    // 21:59:30 an edge at 22:00 gives 60000 - 30000 + 50 = 30050 ms.
    if (settings.daily) {
        for (const int32_t edge : {settings.daily->from, settings.daily->to})
            soonest = std::min(soonest, minutesAhead(edge) * 60'000 - intoMinute + marginMs);
    }
    if (settings.quietUntil) {
        const int64_t ms = launcher::millisecondsUntil(now, *settings.quietUntil);
        if (ms > 0)
            soonest = std::min(soonest, ms + marginMs);
    }
    return std::max(soonest, marginMs);
}

Moment anHourFrom(const DateTime& now)
{
    Moment m = launcher::momentOf(now);
    m.minute += 60;
    // 23:30 gives 1410 + 60 = 1470, which becomes minute 30 of the next day.
    if (m.minute >= minutesPerDay) {
        m.minute -= minutesPerDay;
        ++m.day;
    }
    return m;
}

Moment tomorrowMorning(const DateTime& now)
{
    // Counts by calendar day: asked at 00:10, it is 1850 minutes ahead, still within
    // longestQuietMinutes.
    return {launcher::momentOf(now).day + 1, tomorrowHour * 60};
}

Stance stanceOf(const Settings& settings, bool quiet, bool fullScreenActive)
{
    Stance stance;
    stance.hidden = quiet;
    // Quiet wins over stepping aside, so hidden and lowered are never both set.
    stance.lowered = !quiet && fullScreenActive && settings.stepAside;
    stance.silent = settings.mute || stance.hidden || stance.lowered;
    return stance;
}

bool startWaits(const Settings& settings, bool fullScreenActive)
{
    return settings.stepAside && fullScreenActive;
}

void writeMute(const std::filesystem::path& settingsFile, bool mute)
{
    IniFile(settingsFile).write({{section, "mute", mute ? "1" : "0"}});
}

void writeStepAside(const std::filesystem::path& settingsFile, bool stepAside)
{
    IniFile(settingsFile).write({{section, "stepaside", stepAside ? "1" : "0"}});
}

void writeQuietUntil(const std::filesystem::path& settingsFile, std::optional<Moment> until)
{
    IniFile(settingsFile).write({{section, "quietuntil", until ? launcher::formatMoment(*until) : ""}});
}

void writeDaily(const std::filesystem::path& settingsFile, std::optional<DailyQuiet> daily)
{
    // The three keys go out in one write. Without a span only the two clock keys are written, and
    // quietdays is not passed.
    if (daily)
        IniFile(settingsFile)
            .write({{section, "quietfrom", formatClock(daily->from)},
                    {section, "quietto", formatClock(daily->to)},
                    {section, "quietdays", formatDays(daily->days)}});
    else
        IniFile(settingsFile).write({{section, "quietfrom", ""}, {section, "quietto", ""}});
}

} // namespace pm::presence
