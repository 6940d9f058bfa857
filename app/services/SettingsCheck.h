// The settings file before the pet reads it (the test is settings/Backups.h).
// Nothing is written over the file until the user has answered, and whatever
// replaces it, the file as it was is kept first under a name of its own
// ("pimbo.INI.damaged-YYYYMMDD-HHMMSS"), which the box names.
//   * A damaged file: the box offers the newest good backup, or, when there
//     is none, a fresh start; No leaves the file as it is and ends the start.
//     Something that is not a file at all is moved aside, never deleted.
//   * An incomplete file (cut short): the box offers the newest complete
//     backup, or to go on with what is there; the sections it lost come back
//     from the installed file, empty when there is none.
//   * A good file is left as it is: the day's backup (backups::rotateIfDue)
//     is taken once the pet's first frame is on the screen.
#pragma once

#include "system/Clock.h"

#include <filesystem>

namespace pm {

// False when the user chose to leave the damaged file alone: the pet must not
// start on it.
bool settingsFileReady(const std::filesystem::path& settings,
                       const std::filesystem::path& dataFolder, const DateTime& today);

} // namespace pm
