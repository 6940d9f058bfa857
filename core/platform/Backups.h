// The settings file's rolling backups and the check of the file at start.
//
// Once a day the settings file, as it stands and known good, is copied to
// "pimbo.INI.1" after the older copies have moved up one ("pimbo.INI.6"
// becomes "pimbo.INI.7", the old 7th goes). Each copy lands whole by a rename.
// The day of the last copy is kept in the file itself, key "lastbackup"
// (yyyymmdd) of section [Pocketmin]; a missing "pimbo.INI.1" makes a copy due
// at once, whatever that key says.
//
// A settings file is damaged when it cannot be read, is not text (a NUL byte,
// as a file cut short by a crash and padded with zeros holds, or many other
// control characters), or has lost the pet's section "pimbo1". A missing file
// is not damaged: it is a first start.
#pragma once

#include "platform/Clock.h"

#include <filesystem>
#include <optional>

namespace pm::backups {

inline constexpr int kept = 7;

enum class Condition { Good, Missing, Unreadable, NotText, NoPetSection };

Condition inspect(const std::filesystem::path& file);
// What a damaged file's box says is wrong with it.
const char* describe(Condition condition);

// "pimbo.INI.n" beside the settings file.
std::filesystem::path backupPath(const std::filesystem::path& settings, int n);
// The number of the newest backup that is good, or nothing.
std::optional<int> newestGood(const std::filesystem::path& settings);

// Whether today's backup is still to be made.
bool due(const std::filesystem::path& settings, const DateTime& today);
// Moves the backups up one and copies the settings file to "pimbo.INI.1", then
// notes the day. Throws SettingsError when the system refuses.
void rotate(const std::filesystem::path& settings, const DateTime& today);
// Makes today's backup when it is due and the file is good; false when the
// system refused it (the older backups stay as they were).
bool rotateIfDue(const std::filesystem::path& settings, const DateTime& today);
// Puts backup n in place of the settings file, whole. Throws SettingsError.
void restore(const std::filesystem::path& settings, int n);

} // namespace pm::backups
