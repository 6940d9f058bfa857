// The launcher's reading of the settings file and its calendar: the mode keys
// with their defaults, absurd values mended with a note, and the parliamentary
// moment's text.
#include "launcher/Modes.h"
#include "launcher/Moment.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pm;
using namespace pm::launcher;
using pm::test::TempDir;

Modes readText(const TempDir& dir, const std::string& text)
{
    dir.write("pimbo.INI", text);
    return readModes(dir / "pimbo.INI");
}

// Looks for the part anywhere in a note, so tests can pin the telling words without the full
// sentence. An empty part would match whatever note comes first, which is why the table test below
// handles "" separately.
bool notes(const Modes& modes, const std::string& part)
{
    for (const auto& note : modes.notes)
        if (note.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(LauncherKeys, AMissingFileGivesTheDefaultsAndSaysSo)
{
    TempDir dir;
    // Nothing has been written to the directory yet, so the path leads to no file.
    const Modes modes = readModes(dir / "pimbo.INI");
    EXPECT_TRUE(modes.startup);
    EXPECT_FALSE(modes.scsav || modes.newsb || modes.parl);
    EXPECT_EQ(modes.savtim, 5);
    EXPECT_EQ(modes.randays, 1);
    EXPECT_FALSE(modes.parlday);
    ASSERT_EQ(modes.notes.size(), 1u);
    EXPECT_TRUE(notes(modes, "There is no settings file at " + (dir / "pimbo.INI").string()));
}

TEST(LauncherKeys, ReadsTheModeKeys)
{
    TempDir dir;
    // The 0x prefix makes savtim hexadecimal: 0x0A reads as 10.
    const Modes modes = readText(dir, "[pimbo1]\nstartup=0\nscsav=1\nnewsb=1\nparl=1\nsavtim=0x0A\n"
                                      "randays=-2\nparlday=2026-06-17 10:00\n");
    EXPECT_FALSE(modes.startup);
    EXPECT_TRUE(modes.scsav && modes.newsb && modes.parl);
    EXPECT_EQ(modes.savtim, 10);
    EXPECT_EQ(modes.randays, -2);  // every day, as it stands
    EXPECT_EQ(modes.parlday, parseMoment("2026-06-17 10:00"));
    EXPECT_TRUE(modes.notes.empty());
}

TEST(LauncherKeys, AbsurdNumbersAreMendedWithANote)
{
    struct Case {
        const char* keys;
        int32_t savtim, randays;
        const char* note;  // part of the one note expected, or "" for none
    };
    // With its mode on, a number out of range moves to the nearest limit: savtim 0 and -30 become
    // 1, 2147483647 becomes 1440. A word falls back to the default, 5 for savtim. With scsav=0 the
    // range is not applied, so 0 stays 0 without a note. randays has an upper limit only, so even
    // -2147483648 passes unchanged.
    const Case cases[] = {
        {"scsav=1\nsavtim=0", 1, 1, "\"savtim\" is 0, outside 1 to 1440 minutes: idle mode waits 1 minute."},
        {"scsav=1\nsavtim=-30", 1, 1, "\"savtim\" is -30"},
        {"scsav=1\nsavtim=2147483647", 1440, 1, "idle mode waits 1440 minutes"},
        {"scsav=1\nsavtim=ten", 5, 1, "\"savtim\" holds \"ten\", which is no number"},
        {"scsav=0\nsavtim=ten", 5, 1, ""},  // idle mode off: nothing to say
        {"scsav=0\nsavtim=0", 0, 1, ""},
        {"parl=1\nrandays=2147483647", 5, 3653, "\"randays\" is 2147483647, more than 3653 days"},
        {"parl=1\nrandays=-2147483648", 5, -2147483648, ""},
        {"parl=1\nrandays=soon", 5, 1, "\"randays\" holds \"soon\""},
        {"parl=1\nparlday=2026-02-29 10:00", 5, 1, "\"parlday\" holds \"2026-02-29 10:00\", which is no date"},
        {"parl=0\nparlday=tomorrow", 5, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new directory for each row, so no settings carry over from the row before.
        TempDir dir;
        const Modes modes = readText(dir, std::string("[pimbo1]\n") + c.keys + "\n");
        EXPECT_EQ(modes.savtim, c.savtim);
        EXPECT_EQ(modes.randays, c.randays);
        if (*c.note) {
            // Exactly one note: mending a value must not also bring up a complaint about another
            // key.
            ASSERT_EQ(modes.notes.size(), 1u);
            EXPECT_TRUE(notes(modes, c.note)) << modes.notes[0];
        } else {
            EXPECT_TRUE(modes.notes.empty());
        }
    }
}

TEST(LauncherKeys, ADamagedFileReadsAsWhatCanBeRead)
{
    TempDir dir;
    const char raw[] = "\x00\xff\xfe[pimbo1\n=\n[pimbo1]\nnewsb=1\n\x01\x02startup=banana\n";
    // The length is passed because the text begins with a zero byte, which would end a plain C
    // string at once. The 1 taken off is the literal's own terminator.
    const std::string junk(raw, sizeof raw - 1);
    const Modes modes = readText(dir, junk);
    EXPECT_TRUE(modes.newsb);
    // The damaged startup line switches nothing off: the default, true, stands.
    EXPECT_TRUE(modes.startup);
}

TEST(LaunchMoment, CountsDaysOnTheGregorianCalendar)
{
    EXPECT_EQ(dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(dayNumber(1969, 12, 31), -1);
    EXPECT_EQ(dayNumber(2000, 3, 1) - dayNumber(2000, 2, 28), 2);  // 2000 was a leap year
    EXPECT_EQ(dayNumber(2100, 3, 1) - dayNumber(2100, 2, 28), 1);  // 2100 will not be
    EXPECT_EQ(dayNumber(2026, 6, 15), 20619);
    // Every day of four centuries formats and reads back as itself.
    for (int64_t day = dayNumber(1990, 1, 1); day < dayNumber(2390, 1, 1); ++day) {
        // The minute moves on by one with each day, so the loop also passes through all times of
        // day. It begins at day 7305, whose remainder 105 is 01:45.
        const Moment m{day, static_cast<int32_t>(day % minutesPerDay)};
        // A moment that fails to parse gives an empty optional, which equals no moment and so
        // fails here too. ASSERT stops at the first bad day instead of reporting thousands.
        ASSERT_EQ(parseMoment(formatMoment(m)), m) << formatMoment(m);
    }
}

TEST(LaunchMoment, ReadsOnlyARealDateAndTime)
{
    EXPECT_EQ(formatMoment(*parseMoment("2028-02-29 23:59")), "2028-02-29 23:59");
    // Each string departs from the form or the calendar in one way, such as a missing leading
    // zero, April 31st, or a letter O in the hour.
    for (const char* bad : {"", "2026-06-17", "2026-06-17 10:00:00", "2026-6-17 10:00", "2026-13-01 10:00",
                            "2026-04-31 10:00", "2026-06-00 10:00", "2026-06-17 24:00", "2026-06-17 10:60",
                            "2026-06-17T10:00", "2026-06-17 1O:00", " 2026-06-17 10:00"})
        EXPECT_FALSE(parseMoment(bad)) << bad;
}

TEST(LaunchMoment, MeasuresTheTimeToAMoment)
{
    // Midnight is 29.75 seconds ahead. A moment holds whole minutes, so the present one began at
    // 23:59:00, 30.25 seconds ago, and its distance is negative.
    const DateTime now{2026, 6, 15, 23, 59, 30, 250};
    EXPECT_EQ(millisecondsUntil(now, momentOf(DateTime{2026, 6, 16, 0, 0, 0, 0})), 29'750);
    EXPECT_EQ(millisecondsUntil(now, momentOf(now)), -30'250);
}

} // namespace
