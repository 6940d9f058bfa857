// The appearance modes as the launcher reads them from section "pimbo1" of the
// settings file, afresh for every decision: the help window and the idle mode
// dialog may change them at any time. Values the launcher cannot use as they
// stand are mended here, with a sentence saying so in notes, so that the plan
// only ever sees sensible numbers.
#pragma once

#include "launcher/Moment.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pm::launcher {

inline constexpr const char* modesSection = "pimbo1";
// The launcher's own key: the moment drawn for the next parliamentary
// appearance, kept so that a restart does not draw it again.
inline constexpr const char* parldayKey = "parlday";

inline constexpr int32_t shortestIdleMinutes = 1;
inline constexpr int32_t longestIdleMinutes = 24 * 60;
// Ten years: beyond that a drawn day would be a promise nobody sees kept.
inline constexpr int32_t longestRandays = 3653;

struct Modes {
    bool startup = true;  // once at login
    bool scsav = false;   // when the desktop has been idle for savtim minutes
    bool newsb = false;   // at the top of every hour
    bool parl = false;    // once on a day drawn within randays days
    int32_t savtim = 5;   // minutes, within shortestIdleMinutes..longestIdleMinutes
    int32_t randays = 1;  // days, at most longestRandays; 0 or less means every day
    std::optional<Moment> parlday;
    std::vector<std::string> notes;
};

Modes readModes(const std::filesystem::path& settingsFile);

} // namespace pm::launcher
