// The appearance modes as the launcher reads them from the pet's section of
// the settings file (settings/Schema.h), afresh for every decision: the help window and the idle mode
// dialog may change them at any time. Values the launcher cannot use as they
// stand are mended here, with a sentence saying so in notes, so that the plan
// only ever sees sensible numbers.
#pragma once

#include "launcher/Moment.h"
#include "settings/Schema.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pm::launcher {

// The ranges the launcher holds savtim and randays to.
inline constexpr int32_t shortestIdleMinutes = settings::savtim.least;
inline constexpr int32_t longestIdleMinutes = settings::savtim.most;
inline constexpr int32_t longestRandays = settings::randays.most;

struct Modes {
    bool startup = true;  // once at login
    bool scsav = false;   // when the desktop has been idle for savtim minutes
    bool newsb = false;   // at the top of every hour
    bool parl = false;    // once on a day drawn within randays days
    int32_t savtim = 5;   // minutes, within shortestIdleMinutes..longestIdleMinutes
    int32_t randays = 1;  // days, at most longestRandays; 0 or less means every day
    std::optional<Moment> parlday;  // the moment drawn, kept so that a restart does not draw it again
    std::vector<std::string> notes;
};

Modes readModes(const std::filesystem::path& settingsFile);

} // namespace pm::launcher
