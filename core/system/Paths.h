// Where the program keeps its files. The settings file "pimbo.INI" lives in
// the user's config folder ($XDG_CONFIG_HOME/pocketmin, else
// ~/.config/pocketmin); the installed data (sounds, the gallery's picture, the
// settings template) lives in one folder beside the programs:
// <programs>/../share/pocketmin, which holds both in the build tree and in an
// installed copy. POCKETMIN_CONFIG_DIR and POCKETMIN_DATA_DIR override the two.
#pragma once

#include <filesystem>

namespace pm {

inline constexpr const char* settingsFileName = "pimbo.INI";
// Locks in the settings folder (system/FileLock.h): every running pet holds
// the first, the session's one launcher the second.
inline constexpr const char* petLockFileName = "pimbopet.lock";
inline constexpr const char* launcherLockFileName = "pimboload.lock";

std::filesystem::path configDir();
std::filesystem::path dataDir();
// The folder of the running program.
std::filesystem::path programDir();

// A new user has no settings file yet: the installed template, with the
// statements database, the job titles and a healthy new pet, is copied into
// place first, as a new file of the user's (0666 less the umask). Returns the
// settings file's path. The folder is created when missing; a symbolic link
// there whose file does not exist yet stays, and the copy becomes its file; a
// failure to copy leaves no file, and the pet then starts from the defaults.
std::filesystem::path prepareSettingsFile(const std::filesystem::path& configFolder,
                                          const std::filesystem::path& dataFolder);

} // namespace pm
