// The settings file's daily backups, pimbo.INI.1 (newest) to pimbo.INI.7, and
// the check that tells a damaged settings file from a good one.
#include "platform/Backups.h"
#include "platform/IniFile.h"
#include "support/Fakes.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <optional>
#include <string>

namespace {

using pm::test::namedByPrint;

using namespace pm;
using pm::test::TempDir;
namespace fs = std::filesystem;

DateTime day(uint16_t n)
{
    return DateTime{2026, 7, n, 9, 0, 0, 0};
}

std::string petFile(int health)
{
    return "[pimbo1]\nhealth=" + std::to_string(health) + "\n";
}

struct InspectCase {
    const char* name;
    std::optional<std::string> text;  // nothing: no file at all
    backups::Condition condition;
};

void PrintTo(const InspectCase& c, std::ostream* os) { *os << c.name; }

const InspectCase inspectCases[] = {
    {"a pet's file", "; comment\n[ PIMBO1 ]\nhealth=50\n", backups::Condition::Good},
    {"an old file: CRLF and the end-of-file mark", "[pimbo1]\r\nhealth=50\r\n\x1a", backups::Condition::Good},
    {"no file", std::nullopt, backups::Condition::Missing},
    {"zeros after a crash", std::string(6, '\0'), backups::Condition::NotText},
    {"empty", "", backups::Condition::NoPetSection},
    {"the pet's section gone", "[title1]\n0=Minister\n", backups::Condition::NoPetSection},
    {"binary noise", "[pimbo1]\x01\x02\x03\x04\x05\x06", backups::Condition::NotText},
    {"only the launcher's key", "[pimbo1]\nloader=1\n", backups::Condition::NoPetValues},
    {"only the modes", "[pimbo1]\nstartup=1\nscsav=0\nrunning=0\n[Configuration]\nName=Pimbo Ploxby\n",
     backups::Condition::NoPetValues},
    {"the last line cut", "[pimbo1]\nhealth=50\nhunger=3", backups::Condition::EndsMidLine},
    {"the job titles lost", "[pimbo1]\nhealth=50\n[social]\n0=Tax\n", backups::Condition::LacksSections},
};

class Inspect : public ::testing::TestWithParam<InspectCase> {};

TEST_P(Inspect, TellsADamagedFileFromAGoodOne)
{
    const InspectCase& c = GetParam();
    TempDir dir;
    // Without a text no file is made, which is what Missing needs.
    if (c.text)
        dir.write("pimbo.INI", *c.text);
    EXPECT_EQ(backups::inspect(dir / "pimbo.INI"), c.condition) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Inspect, ::testing::ValuesIn(inspectCases), namedByPrint);

TEST(Backups, WhatIsNoFileIsDamaged)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "nowhere" / "pimbo.INI", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const char* name : {"folder", "dangling", "fifo"}) {
        EXPECT_EQ(backups::inspect(dir / name), backups::Condition::NotAFile) << name;
        EXPECT_TRUE(backups::isDamaged(backups::inspect(dir / name))) << name;
        // Nothing reads from the FIFO, which would block.
        EXPECT_EQ(IniFile(dir / name).find("pimbo1", "health"), std::nullopt) << name;
    }
}

// The installed file, saved by the pet once: its last complete copy.
std::string savedTemplate(const TempDir& dir)
{
    std::ifstream in(POCKETMIN_TEMPLATE, std::ios::binary);
    dir.write("pimbo.INI", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    IniFile::clearCache();
    IniFile(dir / "pimbo.INI").write({{"pimbo1", "health", "42"}, {"Configuration", "Name", "Pimbo Ploxby"},
                                      {"pimbo1", "running", "0"}});
    EXPECT_EQ(backups::inspect(dir / "pimbo.INI"), backups::Condition::Good);
    EXPECT_TRUE(backups::rotateIfDue(dir / "pimbo.INI", day(1)));
    return dir.read("pimbo.INI");
}

// The file cut short at every byte: each cut is found incomplete or damaged,
// or is a whole-line cut after every section the file needs, and none of them
// costs the last complete backup.
TEST(Backups, ACutAtAnyByteIsFoundAndNeverCostsTheLastCompleteCopy)
{
    TempDir dir;
    const std::string saved = savedTemplate(dir);
    const std::string backup = dir.read("pimbo.INI.1");
    const auto settings = dir / "pimbo.INI";
    int taken = 0;
    for (std::size_t size = 0; size < saved.size(); ++size) {
        {
            std::ofstream out(settings, std::ios::binary | std::ios::trunc);
            out.write(saved.data(), static_cast<std::streamsize>(size));
        }
        IniFile::clearCache();
        const backups::Condition condition = backups::inspectSettings(settings);
        if (condition == backups::Condition::Good) {
            ++taken;
            ASSERT_TRUE(size > 0 && saved[size - 1] == '\n') << "a cut mid-line taken at " << size;
            ASSERT_GT(size, saved.rfind("\n[title3]")) << "a cut before the job titles taken at " << size;
        } else {
            ASSERT_TRUE(backups::isDamaged(condition) || backups::isIncomplete(condition)) << size;
        }
        // The rotation asks the same test: tried on every cut it takes, and
        // on a spread of the others.
        if (condition != backups::Condition::Good && size % 61 != 0)
            continue;
        ASSERT_TRUE(backups::rotateIfDue(settings, day(2)));
        // The complete copy is still the newest or, after a whole-line cut
        // was backed up, the one before it.
        const bool rotated = fs::exists(dir / "pimbo.INI.2");
        ASSERT_TRUE(!rotated || condition == backups::Condition::Good) << size;
        ASSERT_EQ(dir.read(rotated ? "pimbo.INI.2" : "pimbo.INI.1"), backup) << "cut at " << size;
        if (rotated)
            fs::rename(dir / "pimbo.INI.2", dir / "pimbo.INI.1");
    }
    // Exactly the whole-line cuts from the last job titles' header on.
    const std::string tail = saved.substr(saved.rfind("\n[title3]") + 1);
    EXPECT_EQ(taken, std::count(tail.begin(), tail.end(), '\n') - 1);
}

// One backup a day, the newest as .1, seven kept; each day's copy is the file
// as it stood that day.
TEST(Backups, RotateOncePerDayAndKeepSeven)
{
    TempDir dir;
    const auto settings = dir / "pimbo.INI";
    for (uint16_t d = 1; d <= 10; ++d) {
        dir.write("pimbo.INI", petFile(d));
        // dir.write() changed the file without IniFile, so whatever that may hold in memory is
        // dropped before due() looks.
        IniFile::clearCache();
        EXPECT_TRUE(backups::due(settings, day(d)));
        EXPECT_TRUE(backups::rotateIfDue(settings, day(d)));
        EXPECT_FALSE(backups::due(settings, day(d)));
        // A second save the same day makes no second backup.
        EXPECT_TRUE(backups::rotateIfDue(settings, day(d)));
    }
    // Backup n holds day 11 - n: .1 is day 10, .7 is day 4, and days 1 to 3 have dropped out.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(dir.read("pimbo.INI." + std::to_string(n)), petFile(11 - n))
            << "backup " << n;
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.8"));
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.next"));
    // The stamp is the date as one number: 2026 * 10000 + 7 * 100 + 10.
    EXPECT_EQ(IniFile(settings).ReadInteger("Pocketmin", "lastbackup", 0), 20260710);
}

// A clock set back, a file unchanged since the last copy, a damaged copy in
// the row: none of them costs a good copy.
TEST(Backups, NoCopyPushesOutAnotherForNothing)
{
    TempDir dir;
    const auto settings = dir / "pimbo.INI";
    dir.write("pimbo.INI", petFile(1));
    ASSERT_TRUE(backups::rotateIfDue(settings, day(4)));
    // Unchanged since the first copy, made before any day was noted.
    ASSERT_TRUE(backups::rotateIfDue(settings, day(5)));
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.2"));
    dir.write("pimbo.INI", petFile(2) + "[Pocketmin]\nlastbackup=20260705\n");
    IniFile::clearCache();
    // The clock set back two days: no copy until a later day than the last.
    EXPECT_FALSE(backups::due(settings, day(3)));
    EXPECT_FALSE(backups::due(settings, day(5)));
    EXPECT_TRUE(backups::due(settings, day(6)));
    ASSERT_TRUE(backups::rotateIfDue(settings, day(6)));
    EXPECT_EQ(dir.read("pimbo.INI.2"), petFile(1));
    // Unchanged since: the day is noted, and no copy is made.
    ASSERT_TRUE(backups::rotateIfDue(settings, day(7)));
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.3"));
    EXPECT_FALSE(backups::due(settings, day(7)));
    // A damaged copy in the row goes before the good ones behind it.
    dir.write("pimbo.INI.2", "");
    dir.write("pimbo.INI.3", petFile(0));
    IniFile(settings).WriteInteger("pimbo1", "health", 3);
    ASSERT_TRUE(backups::rotateIfDue(settings, day(8)));
    EXPECT_EQ(IniFile(dir / "pimbo.INI.1").ReadInteger("pimbo1", "health", -1), 3);
    EXPECT_EQ(IniFile(dir / "pimbo.INI.2").ReadInteger("pimbo1", "health", -1), 2);
    EXPECT_EQ(dir.read("pimbo.INI.3"), petFile(0));
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.4"));
}

TEST(Backups, ADeletedNewestBackupIsMadeAgainAtOnce)
{
    TempDir dir;
    dir.write("pimbo.INI", petFile(50));
    backups::rotateIfDue(dir / "pimbo.INI", day(1));
    fs::remove(dir / "pimbo.INI.1");
    // The day's stamp alone does not settle it: without .1 a backup is due again.
    EXPECT_TRUE(backups::due(dir / "pimbo.INI", day(1)));
}

TEST(Backups, ADamagedFileIsNeverBackedUp)
{
    TempDir dir;
    dir.write("pimbo.INI", petFile(50));
    backups::rotateIfDue(dir / "pimbo.INI", day(1));
    dir.write("pimbo.INI", "[title1]\n");
    IniFile::clearCache();
    // Skipping a damaged file still returns true. The good copy also stays at .1 and is not pushed
    // on to .2.
    EXPECT_TRUE(backups::rotateIfDue(dir / "pimbo.INI", day(2)));
    EXPECT_EQ(dir.read("pimbo.INI.1"), petFile(50));
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI.2"));
}

TEST(Backups, RestoreTakesTheNewestGoodBackup)
{
    TempDir dir;
    dir.write("pimbo.INI", std::string(40, '\0'));
    dir.write("pimbo.INI.1", "");  // damaged as well
    dir.write("pimbo.INI.2", petFile(64));
    dir.write("pimbo.INI.3", petFile(12));
    const auto newest = backups::newestGood(dir / "pimbo.INI");
    // Backup 1 has no pet section and is passed over; 3 is good too, but older than 2.
    ASSERT_EQ(newest, 2);
    backups::restore(dir / "pimbo.INI", *newest);
    EXPECT_EQ(dir.read("pimbo.INI"), petFile(64));
    // No clearCache() comes first, so the restored value must show through IniFile at once.
    EXPECT_EQ(IniFile(dir / "pimbo.INI").ReadInteger("pimbo1", "health", -1), 64);
}

TEST(Backups, NoGoodBackupIsNone)
{
    TempDir dir;
    dir.write("pimbo.INI.1", "[title1]\n");
    EXPECT_EQ(backups::newestGood(dir / "pimbo.INI"), std::nullopt);
}

} // namespace
