// The settings file before the pet reads it. A damaged file (see
// platform/Backups.h) is reported in a box that offers the newest good
// backup, or, when there is none, a fresh start with the damaged file kept
// beside it as "pimbo.INI.damaged"; nothing is written over the file until
// the user has answered. A good file is left as it is: the day's backup
// (backups::rotateIfDue) is taken once the pet's first frame is on the screen.
#pragma once

#include <filesystem>

namespace pm {

// False when the user chose to leave the damaged file alone: the pet must not
// start on it.
bool settingsFileReady(const std::filesystem::path& settings, const std::filesystem::path& dataFolder);

} // namespace pm
