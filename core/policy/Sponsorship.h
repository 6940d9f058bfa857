// Selling the government to a sponsor: a headline of the chosen sponsor
// replaces the pet's line, and some sponsors move policy scores or the pet's
// drinking. A plain routine with in/out values so it can be used and tested
// apart from the pet window.
#pragma once

#include "system/Random.h"
#include "system/Text.h"

#include <cstdint>
#include <functional>

namespace pm {

struct SponsorVisit {
    int16_t sponsorIndex = -1;  // the chosen list index, -1 when nothing is selected
    int16_t headlinePick = 0;   // the headline drawn within the sponsor's pool
};

// Shows the sponsor dialog through showDialog (which returns the list's
// selected index) and applies the choice.
SponsorVisit sponsorHeadline(Random& random, const std::function<int()>& showDialog, Text& line,
                             int32_t& environment, int32_t& defence, int32_t& social,
                             int32_t& drunkenness, int32_t& economic, int32_t& europe);

} // namespace pm
