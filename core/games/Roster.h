// The MP roster: one line a member, "Surname,Titles Forenames MP For:  Place:
// Party". Only two things are ever read from an entry: its party, found by a
// plain substring search, and its name, cut at the first "MP ". Both the
// gallery and the chooser read the installed file "roster.txt", each into a
// list of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

inline constexpr const char* rosterFileName = "roster.txt";

// The entries of a roster file's text, one a line, in stored order. Line ends
// may be LF or CR LF; blank lines are skipped; an entry longer than the
// program's 255-character text is cut. Text that cannot be a roster (a NUL
// byte, or bytes that are not UTF-8) gives no entries at all.
std::vector<std::string> parseRoster(std::string_view text);
// The roster file read and parsed; a missing or unreadable file gives no entries.
std::vector<std::string> loadRoster(const std::filesystem::path& file);

// The figure for an entry's party: 2 (red) when it mentions "Labour", then 1
// (blue) when it mentions "Conservative", else 3 (yellow). An entry naming both
// is blue.
int16_t partyFrame(std::string_view entry);

// The line the obituary list shows for a killed member: the entry is cut at
// its first "MP " (nothing is left without one), then the part after the first
// comma comes first, a blank, and the part before it. "Surname,Forename MP
// For: ..." gives "Forename  Surname"; an entry without a comma gives itself
// and a blank.
std::string obituaryName(std::string_view entry);

} // namespace pm
