// Pocketmin's manners on a shared desktop: whether Pimbo is quiet now (an hour
// or a night asked for from his menu, or the daily quiet hours), and what he
// does while a full-screen window has the desktop. Everything here is a plain
// function of the settings and the program's clock, so the pet and the
// launcher come to the same answer.
//
// The settings live in the section [Pocketmin] of the settings file:
//   mute       1: sounds, music and speech are silent
//   quietuntil "YYYY-MM-DD HH:MM": quiet until that local minute
//   quietfrom, quietto  "HH:MM": a daily quiet span; one that ends earlier
//              than it starts runs across midnight
//   quietdays  the days a daily span starts on: "mon,tue,wed,thu,fri"
//   awakeuntil "YYYY-MM-DD HH:MM": the daily span that ends then was ended
//              early by the user's hand; the next one holds again
//   stepaside  0: stay up in front of full-screen windows (1 when missing)
// A value that cannot be read counts as not set, with a sentence in notes:
// one for a daily span that cannot be read as a whole.
#pragma once

#include "launcher/Moment.h"
#include "system/Clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::presence {

// A daily span of minutes [from, to); to <= from runs across midnight, and
// from == to covers nothing.
struct DailyQuiet {
    int32_t from = 9 * 60;
    int32_t to = 17 * 60 + 30;
    uint8_t days = 0x1f;  // bit 0 Monday ... bit 6 Sunday: the days a span starts on
    bool operator==(const DailyQuiet&) const = default;
};

struct Settings {
    bool mute = false;
    bool stepAside = true;
    std::optional<launcher::Moment> quietUntil;
    std::optional<DailyQuiet> daily;
    std::optional<launcher::Moment> awakeUntil;
    std::vector<std::string> notes;  // what could not be read, and what follows
};

// "Quiet until tomorrow" ends at this hour of the next morning; chosen in the
// small hours, at this hour of the same morning.
inline constexpr int32_t tomorrowHour = 7;
// The longest quiet the menu can ask for: from just after this hour until the
// next morning. A "quietuntil" (or "awakeuntil") further ahead than this was
// not set from this clock (it was set back, or the file was edited) and is
// not kept to.
inline constexpr int64_t longestQuietMinutes = 24 * 60;

Settings readSettings(const std::filesystem::path& settingsFile);

// 0 Monday ... 6 Sunday.
int weekday(int64_t dayNumber);
bool isQuiet(const Settings& settings, const DateTime& now);
// How long until the answer of isQuiet may change, at most a minute (so a
// clock that jumps is noticed soon), at least a few milliseconds.
int64_t msUntilChange(const Settings& settings, const DateTime& now);

launcher::Moment anHourFrom(const DateTime& now);
launcher::Moment tomorrowMorning(const DateTime& now);

// When the present quiet ends (an hour asked for running into the daily span
// counts as one quiet); nothing when he is not quiet.
std::optional<launcher::Moment> quietEnd(const Settings& settings, const DateTime& now);
// The end as the menu says it: "17:30", "tomorrow at 07:00", "Sat at 09:00".
std::string describeEnd(launcher::Moment end, const DateTime& now);
// Why the dialog cannot keep a daily span; nothing when it can.
std::optional<std::string> dailyRefusal(const DailyQuiet& daily);

// What a running pet does: hidden and silent while quiet; below the
// full-screen window, still ticking, while one has the desktop and he steps
// aside; silent while muted.
struct Stance {
    bool hidden = false;
    bool lowered = false;
    bool silent = false;
    bool operator==(const Stance&) const = default;
};
Stance stanceOf(const Settings& settings, bool quiet, bool fullScreenActive);

// Whether a start the launcher has due must wait for the full-screen window to
// leave full screen.
bool startWaits(const Settings& settings, bool fullScreenActive);

// The settings as the file holds them.
std::string formatClock(int32_t minuteOfDay);                   // "09:05"
std::optional<int32_t> parseClock(std::string_view text);       // "9:05", "09:05"
std::string formatDays(uint8_t days);                           // "mon,tue"
std::optional<uint8_t> parseDays(std::string_view text);
inline constexpr const char* dayNames[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// Writes from the menu and its dialog.
void writeMute(const std::filesystem::path& settingsFile, bool mute);
void writeStepAside(const std::filesystem::path& settingsFile, bool stepAside);
void writeQuietUntil(const std::filesystem::path& settingsFile, std::optional<launcher::Moment> until);
// New quiet hours hold at once, even where the last span was ended early.
void writeDaily(const std::filesystem::path& settingsFile, std::optional<DailyQuiet> daily);
// Ends the present quiet: the hour or the night asked for is forgotten, and a
// daily span that holds now is skipped until it ends.
void endQuiet(const std::filesystem::path& settingsFile, const Settings& settings, const DateTime& now);

} // namespace pm::presence
