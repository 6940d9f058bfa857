// The roster file and the two things read from an entry: its party and the
// name the obituary list shows.
#include "games/Roster.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace pm::test {
namespace {

TEST(Roster, PartyIsFoundBySubstringWithConservativeWinning)
{
    // Frame 1 stands for Conservative, 2 for Labour and 3 for anything else. The whole entry is
    // searched, constituency included, so "Labourton" counts as a match for Labour and only the
    // precedence of Conservative makes that entry 1.
    const std::pair<const char*, int> cases[] = {
        {"Abbot,Ann MP For:  Aton: Labour", 2},
        {"Baker,Bob MP For:  Bton: Conservative", 1},
        {"Cole,Cat MP For:  Labourton: Conservative", 1},  // both: blue
        {"Dunn,Dan MP For:  Dton: Plaid Cymru", 3},
        {"Eve,Eva MP For:  Eton: labour", 3},  // the search is case-sensitive
        {"", 3},
    };
    for (const auto& [entry, frame] : cases)
        EXPECT_EQ(partyFrame(entry), frame) << entry;
}

TEST(Roster, ObituaryNameSwapsTheNameRoundTheFirstComma)
{
    // The text before the first "MP " is split at its first comma and joined as second part,
    // space, first part. "Abbot,Ann " gives "Ann " + " " + "Abbot", hence the two spaces. With
    // nothing to split, only the joining space is left.
    const std::pair<const char*, const char*> cases[] = {
        {"Abbot,Ann MP For:  Aton: Labour", "Ann  Abbot"},
        {"Baker, Rt Hon Bob MP For:  Bton: Labour", " Rt Hon Bob  Baker"},
        {"Plainname MP For:  Cton: Green", "Plainname  "},  // no comma
        {"Nobody,Nemo For:  Dton: Labour", " "},            // no "MP "
        {"Dunn,Dan MP For:  Dton MP For:  Dton: Labour", "Dan  Dunn"},
        {"Eve,Eva,Jr MP For:  Eton: Labour", "Eva,Jr  Eve"},
        {"MP For:  Nowhere: Labour", " "},  // nothing before "MP "
        {"", " "},
    };
    for (const auto& [entry, name] : cases)
        EXPECT_EQ(obituaryName(entry), name) << entry;
}

TEST(Roster, ParsesLinesSkipsBlanksAndCutsLongEntries)
{
    const std::string longEntry(300, 'x');
    // The carriage return is stripped, a line of blanks counts as empty, and the last entry needs
    // no line end. The long entry is shortened, not dropped.
    const auto entries = parseRoster("A,a MP For:  X: Labour\r\n\n   \nB,b MP For:  Y: Green\n"
                                     + longEntry + "\nC,c MP For:  Z: Labour");
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "A,a MP For:  X: Labour");
    EXPECT_EQ(entries[1], "B,b MP For:  Y: Green");
    EXPECT_EQ(entries[2].size(), 255u);
    EXPECT_EQ(entries[3], "C,c MP For:  Z: Labour");
}

TEST(Roster, MissingEmptyOrDamagedFilesGiveNoEntries)
{
    TempDir dir;
    dir.write("empty.txt", "");
    // The length is given because the text would otherwise end at the NUL: 23 bytes of a good
    // line, then three control bytes.
    dir.write("nul.txt", std::string("A,a MP For:  X: Labour\n\0\x01\x02", 26));
    // The byte \xfc cannot occur in UTF-8. One bad byte rejects the whole file, even where the
    // lines themselves could be read.
    dir.write("latin1.txt", "M\xfcller,Hans MP For:  X: Labour\n");
    dir.write("cut.txt", "A,a MP For:  X: Labour \xe2\x82");  // a character cut short
    for (const char* name : {"missing.txt", "empty.txt", "nul.txt", "latin1.txt", "cut.txt"})
        EXPECT_TRUE(loadRoster(dir / name).empty()) << name;
    EXPECT_TRUE(loadRoster(dir.path()).empty());  // a folder, not a file
    // Valid UTF-8 beyond ASCII loads, which shows that the files above fail for their damage and
    // not for their accents.
    dir.write("ok.txt", "\xc3\x98ster,\xc3\x85se MP For:  X: Labour\n");
    EXPECT_EQ(loadRoster(dir / "ok.txt").size(), 1u);
}

} // namespace
} // namespace pm::test
