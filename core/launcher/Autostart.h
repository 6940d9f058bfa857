// The XDG autostart entry that starts the launcher pimboload at every login,
// as the old installer's shortcut in the start-up group did. The pet writes it
// at its first start (told by a key of Pocketmin's own section, not
// by whether the settings file existed), and again whenever the user asks for
// an appearance mode while it is missing; an entry the user deleted is
// otherwise left deleted. Removing the file (or the launcher program: the
// entry's TryExec then lets the desktop skip it) ends the launcher's
// appearances. An entry written by a program in its build tree is marked so,
// and the first start of an installed pet puts the installed launcher in its
// place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pm::launcher {

inline constexpr const char* launcherProgramName = "pimboload";
inline constexpr const char* autostartFileName = "pimboload.desktop";
inline constexpr const char* buildTreeMark = "X-Pocketmin-Build-Tree=true";

// Whether these programs are the ones in the build tree they were built in.
bool isBuildTree(const std::filesystem::path& programs);
// The launcher the login entry names: the one beside the programs, except
// that programs in their build tree name an installed pimboload on PATH
// when there is one.
std::filesystem::path launcherForLogin(const std::filesystem::path& programs);

// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
std::filesystem::path autostartDir();

// The entry for the launcher at this absolute path, with its "Idle mode
// settings" action; marked when that launcher lies in its build tree.
std::string autostartEntry(const std::filesystem::path& launcher, bool buildTree = false);

// Writes the entry for the launcher (launcherForLogin) into folder, unless
// the launcher is not installed there or an entry is there already (the
// user's own, or one they edited). Nothing either way when
// POCKETMIN_CONFIG_DIR points the pet at a settings folder of its own, which a
// launcher started at login would not read. Returns why it could not write,
// or nothing.
std::optional<std::string> addLauncherToLogin(const std::filesystem::path& folder,
                                              const std::filesystem::path& programs);

// At every start of the pet: the first start (no login entry noted yet) writes the
// entry and then sets the key; an installed pet replaces an entry marked as a
// build tree's. Returns why something could not be written, or nothing.
std::optional<std::string> loginEntryAtStart(const std::filesystem::path& settingsFile,
                                             const std::filesystem::path& folder,
                                             const std::filesystem::path& programs);

} // namespace pm::launcher
