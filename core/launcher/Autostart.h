// The XDG autostart entry that starts the launcher pimboload at every login,
// as the old installer's shortcut in the start-up group did. The pet writes it
// at its first start; removing the file (or the launcher program: the entry's
// TryExec then lets the desktop skip it) ends the launcher's appearances.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pm::launcher {

inline constexpr const char* launcherProgramName = "pimboload";
inline constexpr const char* autostartFileName = "pimboload.desktop";

// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
std::filesystem::path autostartDir();

// The entry for the launcher at this absolute path, with its "Idle mode
// settings" action.
std::string autostartEntry(const std::filesystem::path& launcher);

// At the pet's first start: writes the entry for the launcher beside the pet
// (programs) into folder, unless the launcher is not installed there or an
// entry is there already (the user's own, or one they edited). Nothing either
// way when POCKETMIN_CONFIG_DIR points the pet at a settings folder of its
// own, which a launcher started at login would not read. Returns why it could
// not write, or nothing.
std::optional<std::string> addLauncherToLogin(const std::filesystem::path& folder,
                                              const std::filesystem::path& programs);

} // namespace pm::launcher
