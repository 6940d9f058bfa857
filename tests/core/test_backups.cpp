// The settings file's daily backups, pimbo.INI.1 (newest) to pimbo.INI.7, and
// the check that tells a damaged settings file from a good one.
#include "platform/Backups.h"
#include "platform/IniFile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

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

// A literal would end at its first zero byte, so the zeros are made by count. The first case shows
// that spaces and letter case in the section name do not matter; the last has the right header and
// is still refused for its control bytes.
const InspectCase inspectCases[] = {
    {"a pet's file", "; comment\n[ PIMBO1 ]\nhealth=50\n", backups::Condition::Good},
    {"no file", std::nullopt, backups::Condition::Missing},
    {"zeros after a crash", std::string(6, '\0'), backups::Condition::NotText},
    {"empty", "", backups::Condition::NoPetSection},
    {"the pet's section gone", "[title1]\n0=Minister\n", backups::Condition::NoPetSection},
    {"binary noise", "[pimbo1]\x01\x02\x03\x04\x05\x06", backups::Condition::NotText},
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

INSTANTIATE_TEST_SUITE_P(Cases, Inspect, ::testing::ValuesIn(inspectCases));

TEST(Backups, AFileThatCannotBeReadIsDamaged)
{
    TempDir dir;
    // A folder under the file's name exists but cannot be read as a file, so the answer is
    // Unreadable and not Missing.
    fs::create_directory(dir / "pimbo.INI");
    EXPECT_EQ(backups::inspect(dir / "pimbo.INI"), backups::Condition::Unreadable);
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
