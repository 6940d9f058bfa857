// The help window's three appearance-mode boxes (at login, the news
// briefings, the parliamentary mode) as plain values: Pimbo appears in one
// mode at a time, so a box ticked clears the other two, and a box cleared
// leaves the others as they are. None ticked is allowed: no mode at all.
//
// Any of the three modes needs the launcher at login, so saving the boxes
// with one of them on brings back a login entry the user deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pm::launcher {

enum class ModeBox { Startup, Newsb, Parl };

struct ModeBoxes {
    bool startup = false;
    bool newsb = false;
    bool parl = false;
    bool operator==(const ModeBoxes&) const = default;
};

// The boxes after one of them was ticked or cleared.
ModeBoxes boxChanged(ModeBoxes boxes, ModeBox box, bool ticked);

// Whether the boxes ask for the launcher at login.
bool needsLoginEntry(const ModeBoxes& boxes);
// Writes the launcher's login entry into folder when the boxes need it and it
// is missing (see addLauncherToLogin). Returns why it could not, or nothing.
std::optional<std::string> keepLoginEntry(const ModeBoxes& boxes, const std::filesystem::path& folder,
                                          const std::filesystem::path& programs);

} // namespace pm::launcher
