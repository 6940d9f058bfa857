// The settings file's rolling backups and the check of the file at start.
//
// Once a calendar day the settings file, as it stands and known complete, is
// copied to "pimbo.INI.1" after the older copies have moved up one
// ("pimbo.INI.6" becomes "pimbo.INI.7", the old 7th goes). A damaged backup in
// the row is given up before a complete one: the copies move up only as far
// as the first damaged or missing one, which the move takes the place of. A
// copy identical to "pimbo.INI.1" (the day's own note aside) is not made. Each
// copy lands whole by a rename. The day of the last copy is kept in the file
// itself, key "lastbackup" (yyyymmdd) of section [Pocketmin]; a copy is due on
// a later day only, so a clock set back makes none, and a missing
// "pimbo.INI.1" makes one due at once.
//
// One test says whether a settings file can be taken as it is; the pet, the
// launcher and the backups all use it:
//   * damaged: not a plain file (a folder, a dangling link, a FIFO), cannot
//     be read, is not text (a NUL byte, as a file cut short by a crash and
//     padded with zeros holds, or many other control characters), has lost
//     the pet's section "pimbo1", or that section holds none of the pet's ten
//     values;
//   * incomplete: the file ends in the middle of a line (the writer always
//     ends a file in a whole line), or it holds the statements database and
//     the job titles only in part (the installed file brings all fifteen of
//     their sections and nothing removes one, so a file cut short lacks the
//     last ones), or it lacks a section its newest good backup holds;
//   * good otherwise. A missing file is not damaged: it is a first start.
#pragma once

#include "system/Clock.h"

#include <filesystem>
#include <optional>

namespace pm::backups {

inline constexpr int kept = 7;

enum class Condition {
    Good,
    Missing,
    NotAFile,
    Unreadable,
    NotText,
    NoPetSection,
    NoPetValues,
    EndsMidLine,
    LacksSections,
};

Condition inspect(const std::filesystem::path& file);
// The settings file's own test: inspect, and then a section that its newest
// good backup holds and it lacks makes it incomplete too (nothing but a cut
// removes a section), which finds a file cut at the end of a line.
Condition inspectSettings(const std::filesystem::path& settings);
bool isDamaged(Condition condition);
bool isIncomplete(Condition condition);
// What a damaged or incomplete file's box says is wrong with it.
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

// Where what stands at the settings path is kept before anything replaces
// it: "pimbo.INI.damaged-YYYYMMDD-HHMMSS" beside it, with "-2", "-3"... when
// a file of that name is there already, so no earlier one is overwritten.
std::filesystem::path keepingPlace(const std::filesystem::path& settings, const DateTime& now);
// Keeps what stands at the settings path at `place`: a plain file is copied
// and stays where it is until something replaces it; anything else (a folder,
// a link, a FIFO) is moved there, never deleted. Throws SettingsError.
void keepAside(const std::filesystem::path& settings, const std::filesystem::path& place);
// Gives the settings file the sections of source it lacks (with contentOnly,
// only those of the statements database and the job titles), as source holds
// them; nothing when it lacks none or source cannot be read. Throws
// SettingsError.
void fillLostSections(const std::filesystem::path& settings, const std::filesystem::path& source,
                      bool contentOnly);
// Puts backup n in place of the settings file, whole. Throws SettingsError.
void restore(const std::filesystem::path& settings, int n);

} // namespace pm::backups
