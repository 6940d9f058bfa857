// The words of the help window and the author page: the help texts tab by
// tab, and the seven pages about the author. Captions of buttons and boxes
// stay with the windows; what is here is prose, so it can be reworded
// without touching a window. Apostrophes are typographic (’, written
// \u2019), except the plain one in the quoted title of the first tab.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace pm::helptexts {

using Text = std::string_view;

// --- "About Pimbo" ----------------------------------------------------------
extern const Text aboutTitle;
extern const Text notAToy;
extern const Text wantsToBeLiked;
extern const Text isFree;

// --- "Basic Care": looking after him, and a key to the pet window ------------
extern const Text care;
extern const Text controls;

// --- "Policy": statements, votes and what the other buttons do ---------------
extern const Text policy;

// --- "modes of operation" ----------------------------------------------------
extern const Text modesHeading;
extern const Text startupMode;  // %1: the launcher's autostart entry
extern const Text idleMode;
extern const Text newsMode;
extern const Text parliamentaryMode;
extern const Text oneModeAtATime;
extern const Text takesEffect;

// --- "Getting Rid Of Pimbo" --------------------------------------------------
extern const Text removal;  // %1: the settings folder, %2: the autostart entry
extern const Text removalJoke;

// --- the author page -----------------------------------------------------------
// Each page is a heading for the banner and at most 13 lines for the memo.
struct AuthorPageText {
    Text heading;
    std::span<const Text> lines;
};
extern const std::array<AuthorPageText, 7> authorPages;

} // namespace pm::helptexts
