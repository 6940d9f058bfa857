/*
 * Reads the quiet, mute and step-aside keys into a Settings value and answers from it, together
 * with a given time, whether quiet holds, when it ends and when to ask again. readSettings does
 * the parsing once; isQuiet, quietEnd and msUntilChange then work on its result without touching
 * the file. The write functions and endQuiet go the other way and change only the file, so a
 * Settings value read earlier shows nothing of them until readSettings runs again. Quiet is
 * decided on whole minutes, and spans include their first minute but not their last.
 */
#include "presence/Presence.h"

#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace pm::presence {

using launcher::Moment;
using launcher::minutesPerDay;

namespace {

constexpr int64_t marginMs = 50;  // a wake-up lands surely past the minute it aims at

std::string lower(std::string_view text)
{
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so each byte goes through
    // unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A moment read from the file, with a note when it is there but unreadable.
std::optional<Moment> readMoment(const IniFile& ini, const settings::Text& key, const char* otherwise,
                                 std::vector<std::string>& notes)
{
    const auto raw = settings::raw(ini, key);
    // A blank value counts as not set and earns no note, because clearing a key here means writing
    // "" to it.
    if (!raw || trimmed(*raw).empty())
        return std::nullopt;
    const auto value = launcher::parseMoment(trimmed(*raw));
    if (!value)
        notes.push_back("\"" + std::string(key.name) + "\" holds \"" + *raw
                        + "\", which is no date and time: " + otherwise);
    return value;
}

} // namespace

// Expects a minute that is not negative. 545 gives "09:05", and the hour wraps, so 1440 gives
// "00:00".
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
    // One or two characters before the colon and exactly two after it: "9:05" has its colon at 1
    // and size 4, while "9:5" has size 3 and is refused.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int32_t hour = 0, minute = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        // Digits before the colon build the hour and those after it the minute: "17:30" gives 17
        // and 30, so 1050.
        int32_t& part = i < colon ? hour : minute;
        part = part * 10 + (text[i] - '0');
    }
    // "24:00" is refused, which keeps every result within 0 to 1439.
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

// One unknown name refuses the whole list. Empty items are skipped and repeats set the same bit
// again, so "mon,,tue,mon" gives 0x03. Text without names gives 0 rather than nothing;
// dailyRefusal is what turns that down.
std::optional<uint8_t> parseDays(std::string_view text)
{
    uint8_t days = 0;
    const std::string all = lower(text);
    std::size_t start = 0;
    // The last item has end at all.size(), so start moves one past it and the loop stops. Start
    // equal to the size is still valid for substr and gives an empty item, as after a trailing
    // comma.
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string_view name = trimmed(std::string_view(all).substr(start, end - start));
        if (!name.empty()) {
            const auto found = std::find(std::begin(dayNames), std::end(dayNames), name);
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
    settings.mute = settings::read(ini, settings::mute);
    settings.stepAside = settings::read(ini, settings::stepaside);

    settings.quietUntil =
        readMoment(ini, settings::quietuntil, "Pimbo is not quiet for it.", settings.notes);
    settings.awakeUntil =
        readMoment(ini, settings::awakeuntil, "the daily quiet hours hold.", settings.notes);

    // The daily span: off while both times are empty; otherwise all three
    // keys must make a span, or there is none, said once.
    const auto rawFrom = settings::raw(ini, settings::quietfrom);
    const auto rawTo = settings::raw(ini, settings::quietto);
    const bool hasFrom = rawFrom && !trimmed(*rawFrom).empty();
    const bool hasTo = rawTo && !trimmed(*rawTo).empty();
    // With both times blank there is no span and no note, whatever quietdays holds; writeDaily
    // leaves the file like this when it turns the hours off.
    if (hasFrom || hasTo) {
        const auto rawDays = settings::raw(ini, settings::quietdays);
        const auto from = hasFrom ? parseClock(*rawFrom) : std::nullopt;
        const auto to = hasTo ? parseClock(*rawTo) : std::nullopt;
        // Without a raw value the days default to Monday to Friday, but a blank one parses to no
        // days and fails in dailyRefusal.
        const auto days = rawDays ? parseDays(*rawDays) : std::optional<uint8_t>(DailyQuiet{}.days);
        // The zeros only stand in so that dailyRefusal has a value to look at; the test below
        // accepts the span only when all three parts parsed.
        const DailyQuiet daily{from.value_or(0), to.value_or(0), days.value_or(0)};
        if (from && to && days && !dailyRefusal(daily))
            settings.daily = daily;
        else {
            std::string held;
            for (const auto& [key, raw] : {std::pair{settings::quietfrom.name, rawFrom},
                                           std::pair{settings::quietto.name, rawTo},
                                           std::pair{settings::quietdays.name, rawDays}})
                if (raw)
                    held += (held.empty() ? "\"" : ", \"") + std::string(key) + "=" + *raw + "\"";
            settings.notes.push_back("the quiet hours " + held
                                     + " make no span (HH:MM to another HH:MM, on days mon,tue,...): no "
                                       "daily quiet hours.");
        }
    }
    return settings;
}

// Day 0 gives 3, Thursday. The second + 7 and % 7 are for days before 1970, where % yields a
// negative remainder: day -4 gives -1, then 6, Sunday.
int weekday(int64_t dayNumber)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber + 3) % 7 + 7) % 7);
}

namespace {

// The day bit belongs to the day a span starts on. With 22:00 to 07:00 on Fridays only, Saturday
// 06:00 is inside because Friday's bit is set, while Friday 06:00 would need Thursday's.
bool inDailySpan(const DailyQuiet& daily, const Moment& here)
{
    auto startsOn = [&](int64_t day) { return (daily.days >> weekday(day)) & 1u; };
    const int32_t m = here.minute;
    if (daily.from < daily.to)
        return startsOn(here.day) && m >= daily.from && m < daily.to;
    if (daily.from > daily.to)  // across midnight: the evening part, then the morning part
        return (startsOn(here.day) && m >= daily.from) || (startsOn(here.day - 1) && m < daily.to);
    return false;
}

// The moment must lie ahead by 1 to 1440 minutes. From 23:00 to 07:00 the next day is 1440 + (420
// - 1380) = 480, which holds; a moment just reached gives 0 and does not.
bool untilHolds(const Moment& until, const Moment& here)
{
    const int64_t ahead = (until.day - here.day) * minutesPerDay + (until.minute - here.minute);
    return ahead > 0 && ahead <= longestQuietMinutes;
}

// awakeUntil suspends the daily span only while it lies ahead. As endQuiet sets it to the end of
// the running span, the next span holds again without anything being cleared.
bool dailyHolds(const Settings& settings, const Moment& here)
{
    return settings.daily && inDailySpan(*settings.daily, here)
           && !(settings.awakeUntil && untilHolds(*settings.awakeUntil, here));
}

// The end of the daily span that holds at here.
Moment spanEnd(const DailyQuiet& daily, const Moment& here)
{
    // Call this only for a moment inside the span: past midnight the end is on the same day, and
    // only the evening part ends on the next.
    const bool evening = daily.from > daily.to && here.minute >= daily.from;
    return {here.day + (evening ? 1 : 0), daily.to};
}

} // namespace

bool isQuiet(const Settings& settings, const DateTime& now)
{
    const Moment here = launcher::momentOf(now);
    if (settings.quietUntil && untilHolds(*settings.quietUntil, here))
        return true;
    return dailyHolds(settings, here);
}

// Moves the end forward until nothing extends it. At 17:00, with quiet asked for until 18:00 and
// daily hours from 17:30 to 08:00, the first pass reaches 18:00 and from there 08:00 tomorrow; the
// second changes nothing and stops.
std::optional<Moment> quietEnd(const Settings& settings, const DateTime& now)
{
    const Moment here = launcher::momentOf(now);
    Moment end = here;
    // A week of spans that touch is the most a chain can hold.
    for (int step = 0; step < 16; ++step) {
        Moment next = end;
        // Tested against here, not against the moved end, because the 24-hour limit counts from
        // now.
        if (settings.quietUntil && untilHolds(*settings.quietUntil, here) && *settings.quietUntil > next)
            next = *settings.quietUntil;
        if (dailyHolds(settings, next))
            next = spanEnd(*settings.daily, next);
        if (next == end)
            break;
        end = next;
    }
    if (end == here)
        return std::nullopt;
    return end;
}

std::string describeEnd(Moment end, const DateTime& now)
{
    static const char* const names[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const int64_t today = launcher::momentOf(now).day;
    const std::string clock = formatClock(end.minute);
    if (end.day == today)
        return clock;
    if (end.day == today + 1)
        return "tomorrow at " + clock;
    // The quiet asked for ends within 24 hours and a daily span is shorter than a day, so an end
    // from quietEnd is at most two days off and its day name cannot be taken for today's.
    return std::string(names[weekday(end.day)]) + " at " + clock;
}

std::optional<std::string> dailyRefusal(const DailyQuiet& daily)
{
    if (daily.from == daily.to)
        return "The quiet hours must end at another time than they start.";
    // Only the seven day bits count, so 0x80 alone is still no day.
    if ((daily.days & 0x7f) == 0)
        return "The quiet hours need at least one day.";
    return std::nullopt;
}

int64_t msUntilChange(const Settings& settings, const DateTime& now)
{
    int64_t soonest = 60'000;
    const int64_t intoMinute = now.second * 1000 + now.msec;
    auto minutesAhead = [&](int32_t minuteOfDay) {
        const int32_t here = now.hour * 60 + now.minute;
        const int32_t ahead = ((minuteOfDay - here) % minutesPerDay + minutesPerDay) % minutesPerDay;
        // An edge in the present minute has been reached already, so its next turn is a day away.
        // Returning 0 would pin the result at marginMs and wake the caller over and over until the
        // minute is out.
        return ahead == 0 ? minutesPerDay : ahead;
    };
    if (settings.daily) {
        // Weekdays are left out of account: at worst the caller wakes on a day without a span and
        // finds the same answer. At 17:29:59.200 an edge at 17:30 gives 60000 - 59200 + 50 = 850
        // ms.
        for (const int32_t edge : {settings.daily->from, settings.daily->to})
            soonest = std::min(soonest, minutesAhead(edge) * 60'000 - intoMinute + marginMs);
    }
    for (const auto& until : {settings.quietUntil, settings.awakeUntil}) {
        if (!until)
            continue;
        const int64_t ms = launcher::millisecondsUntil(now, *until);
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
    const Moment here = launcher::momentOf(now);
    const int32_t morning = tomorrowHour * 60;
    // At 07:00 sharp this already means the next day, so the result lies 1 to 1440 minutes ahead,
    // just the range untilHolds accepts.
    return {here.minute < morning ? here.day : here.day + 1, morning};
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
    IniFile(settingsFile).write({settings::change(settings::mute, mute)});
}

void writeStepAside(const std::filesystem::path& settingsFile, bool stepAside)
{
    IniFile(settingsFile).write({settings::change(settings::stepaside, stepAside)});
}

void writeQuietUntil(const std::filesystem::path& settingsFile, std::optional<Moment> until)
{
    IniFile(settingsFile)
        .write({settings::change(settings::quietuntil, until ? launcher::formatMoment(*until) : "")});
}

void writeDaily(const std::filesystem::path& settingsFile, std::optional<DailyQuiet> daily)
{
    // Check the span with dailyRefusal first: a refused one would be written, then read back as no
    // daily hours and a note. Turning the hours off leaves quietdays in the file.
    if (daily)
        IniFile(settingsFile)
            .write({settings::change(settings::quietfrom, formatClock(daily->from)),
                    settings::change(settings::quietto, formatClock(daily->to)),
                    settings::change(settings::quietdays, formatDays(daily->days)),
                    settings::change(settings::awakeuntil, "")});
    else
        IniFile(settingsFile)
            .write({settings::change(settings::quietfrom, ""), settings::change(settings::quietto, ""),
                    settings::change(settings::awakeuntil, "")});
}

void endQuiet(const std::filesystem::path& settingsFile, const Settings& settings, const DateTime& now)
{
    const Moment here = launcher::momentOf(now);
    std::string awake;
    // Asks inDailySpan, not dailyHolds: if the running span was already ended early, dailyHolds
    // would say no, awakeuntil would be blanked and the span would start to hold again.
    if (settings.daily && inDailySpan(*settings.daily, here))
        awake = launcher::formatMoment(spanEnd(*settings.daily, here));
    IniFile(settingsFile)
        .write({settings::change(settings::quietuntil, ""), settings::change(settings::awakeuntil, awake)});
}

} // namespace pm::presence
