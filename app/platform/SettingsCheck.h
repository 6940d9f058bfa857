// The settings file before the pet reads it. A damaged file (see
// platform/Backups.h) is reported in a box that offers the newest good
// backup, or, when there is none, a fresh start with the damaged file kept
// beside it as "pimbo.INI.damaged"; nothing is written over the file until
// the user has answered. A good file gets the day's backup.
#pragma once

#include "platform/Clock.h"

#include <filesystem>

namespace pm {

// False when the user chose to leave the damaged file alone: the pet must not
// start on it.
bool settingsFileReady(const std::filesystem::path& settings,
                       const std::filesystem::path& dataFolder, const DateTime& today);

} // namespace pm
