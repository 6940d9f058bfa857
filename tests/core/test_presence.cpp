// Whether Pimbo is quiet at a given moment, as one table: an hour or a night
// asked for from the menu, daily quiet hours (across midnight too, on chosen
// days), a clock set back or forward, a daylight-saving change; what a running
// pet does under quiet and full screen; and settings the file cannot hold.
#include "presence/Presence.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace pm;
using namespace pm::presence;
using launcher::Moment;
using launcher::momentOf;

// June 2026: the 15th is a Monday.
DateTime at(uint16_t day, uint16_t hour, uint16_t minute, uint16_t month = 6)
{
    // Seconds and milliseconds start at zero, so tests that need part of a minute set those fields
    // afterwards.
    return DateTime{2026, month, day, hour, minute, 0, 0};
}

// The three parse results are dereferenced unchecked, so pass only texts that parse; rejected
// texts belong in the tests that look at the optional itself. Unless told otherwise the span runs
// on Monday to Friday.
Settings daily(const char* from, const char* to, const char* days = "mon,tue,wed,thu,fri")
{
    Settings s;
    s.daily = DailyQuiet{*parseClock(from), *parseClock(to), *parseDays(days)};
    return s;
}

// Leaves the daily hours at their default, so a case built with this tests the asked-for quiet
// alone.
Settings until(Moment m)
{
    Settings s;
    s.quietUntil = m;
    return s;
}

TEST(Presence, WeekdaysCountFromMonday)
{
    EXPECT_EQ(weekday(launcher::dayNumber(2026, 6, 15)), 0);  // Monday
    EXPECT_EQ(weekday(launcher::dayNumber(2026, 6, 21)), 6);  // Sunday
    // The epoch fell on a Thursday, 3 counting from Monday as 0; the date on the next line is
    // three days earlier, so 3 - 3 = 0, a Monday.
    EXPECT_EQ(weekday(launcher::dayNumber(1970, 1, 1)), 3);   // Thursday
    EXPECT_EQ(weekday(launcher::dayNumber(1969, 12, 29)), 0);  // before the epoch
}

// Times are compared by the minute, with the start inside the span and the end outside it:
// 09:00-17:30 is quiet at 09:00 and at 17:29, but no longer at 17:30.
TEST(Presence, QuietScheduleTable)
{
    struct Case {
        const char* name;
        Settings settings;
        DateTime now;
        bool quiet;
    };
    // The set-back rows work as follows. "A day" puts the clock at the 14th, 21:00, with the end
    // at the 16th, 07:00: 34 hours ahead, while the longest request, made at 07:00, lasts 24
    // hours, so it is ignored. "Ten minutes" leaves the end 70 minutes ahead at 14:00, near enough
    // to be believed, so the pet stays quiet a little longer than the hour.
    const Case cases[] = {
        {"nothing set", Settings{}, at(15, 12, 0), false},
        {"office hours, inside", daily("09:00", "17:30"), at(15, 9, 0), true},
        {"office hours, last minute", daily("09:00", "17:30"), at(15, 17, 29), true},
        {"office hours, end", daily("09:00", "17:30"), at(15, 17, 30), false},
        {"office hours, before", daily("09:00", "17:30"), at(15, 8, 59), false},
        {"office hours, Saturday", daily("09:00", "17:30"), at(20, 10, 0), false},
        {"weekend only, Sunday", daily("09:00", "17:30", "sat,sun"), at(21, 10, 0), true},
        {"weekend only, Monday", daily("09:00", "17:30", "sat,sun"), at(15, 10, 0), false},
        // A night span belongs to the day it starts on: Friday night runs into
        // Saturday morning; Sunday night does not start.
        {"night, Friday evening", daily("22:00", "07:00"), at(19, 23, 0), true},
        {"night, Saturday morning", daily("22:00", "07:00"), at(20, 6, 59), true},
        {"night, Saturday 07:00", daily("22:00", "07:00"), at(20, 7, 0), false},
        {"night, Monday morning after a free Sunday", daily("22:00", "07:00"), at(15, 3, 0), false},
        {"night, Tuesday morning", daily("22:00", "07:00"), at(16, 3, 0), true},
        {"night, Saturday evening", daily("22:00", "07:00"), at(20, 23, 0), false},
        {"span of no length", daily("10:00", "10:00"), at(15, 10, 0), false},
        {"no days", daily("09:00", "17:30", ""), at(15, 10, 0), false},
        // Asked from the menu.
        {"an hour, inside", until(anHourFrom(at(15, 14, 10))), at(15, 15, 9), true},
        {"an hour, over", until(anHourFrom(at(15, 14, 10))), at(15, 15, 10), false},
        {"an hour across midnight", until(anHourFrom(at(15, 23, 30))), at(16, 0, 15), true},
        {"until tomorrow, at night", until(tomorrowMorning(at(15, 21, 0))), at(16, 3, 0), true},
        {"until tomorrow, morning", until(tomorrowMorning(at(15, 21, 0))), at(16, 7, 0), false},
        {"until tomorrow from just after midnight", until(tomorrowMorning(at(15, 0, 1))),
         at(15, 6, 59), true},
        {"until tomorrow from just after midnight, 07:00", until(tomorrowMorning(at(15, 0, 1))),
         at(15, 7, 0), false},
        {"until tomorrow, end of the month", until(tomorrowMorning(at(30, 20, 0))),
         at(1, 6, 0, 7), true},
        // The clock set forward past the end: over. Set back by a day: the end
        // lies further ahead than any quiet the menu asks for, and is ignored.
        {"clock set forward", until(anHourFrom(at(15, 14, 10))), at(17, 9, 0), false},
        {"clock set back two days", until(anHourFrom(at(15, 14, 10))), at(13, 14, 30), false},
        {"clock set back a day", until(tomorrowMorning(at(15, 21, 0))), at(14, 21, 0), false},
        {"clock set back ten minutes", until(anHourFrom(at(15, 14, 10))), at(15, 14, 0), true},
        // Spring forward in Britain, 29 March 2026: 01:00 jumps to 02:00. The
        // schedule is in wall-clock time: a span 00:30-01:30 ends when the wall
        // clock reads 02:00, and an hour asked at 00:45 ends at 01:45 wall time,
        // that is at 02:00 after the jump.
        {"spring forward, before", daily("00:30", "01:30", "sun"), at(29, 0, 59, 3), true},
        {"spring forward, after the jump", daily("00:30", "01:30", "sun"), at(29, 2, 0, 3), false},
        {"spring forward, an hour", until(anHourFrom(at(29, 0, 45, 3))), at(29, 2, 0, 3), false},
        // Fall back, 25 October 2026: 02:00 returns to 01:00; 01:xx happens
        // twice, and a span 01:00-01:30 is quiet in both.
        {"fall back, first 01:15", daily("01:00", "01:30", "sun"), at(25, 1, 15, 10), true},
        {"fall back, 01:45 wall", daily("01:00", "01:30", "sun"), at(25, 1, 45, 10), false},
    };
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it; the
    // row's name tells them apart in the output.
    for (const Case& c : cases)
        EXPECT_EQ(isQuiet(c.settings, c.now), c.quiet) << c.name;
}

TEST(Presence, WakesForTheNextEdgeWithinAMinute)
{
    // With nothing set there is no edge to wait for, and the answer is the full minute with no
    // margin added.
    EXPECT_EQ(msUntilChange(Settings{}, at(15, 12, 0)), 60'000);
    const Settings office = daily("09:00", "17:30");
    DateTime now = at(15, 8, 59);
    now.second = 30;
    // 30 seconds remain until 09:00, and 50 ms are added so that the wake falls just after the
    // edge: 30'000 + 50. A wake before the edge would still find the old state.
    EXPECT_EQ(msUntilChange(office, now), 30'050);
    now = at(15, 17, 29);
    now.second = 59;
    now.msec = 990;
    // 10 ms remain until 17:30, plus the same 50 ms margin.
    EXPECT_EQ(msUntilChange(office, now), 60);
    now = at(15, 15, 9);
    now.second = 30;
    // An hour asked for at 14:10 ends at 15:10, which counts as an edge just as a daily one does.
    EXPECT_EQ(msUntilChange(until(anHourFrom(at(15, 14, 10))), now), 30'050);
}

TEST(Presence, StanceFollowsQuietFullScreenAndMute)
{
    struct Case {
        bool mute, stepAside, quiet, fullScreen;
        Stance stance;
        bool startWaits;
    };
    // Stance's first flag follows quiet. The second is set by full screen when stepAside is on,
    // but quiet takes precedence over it, as the fifth row shows. The third is set by mute or by
    // either of the other two. A start waits on stepAside and full screen together, whether or not
    // it is quiet.
    const Case cases[] = {
        {false, true, false, false, {false, false, false}, false},
        {true, true, false, false, {false, false, true}, false},
        {false, true, true, false, {true, false, true}, false},
        {false, true, false, true, {false, true, true}, true},
        {false, true, true, true, {true, false, true}, true},
        {false, false, false, true, {false, false, false}, false},
        {true, false, false, true, {false, false, true}, false},
    };
    for (const Case& c : cases) {
        Settings s;
        s.mute = c.mute;
        s.stepAside = c.stepAside;
        EXPECT_EQ(stanceOf(s, c.quiet, c.fullScreen), c.stance)
            << c.mute << c.stepAside << c.quiet << c.fullScreen;
        EXPECT_EQ(startWaits(s, c.fullScreen), c.startWaits);
    }
}

// Each setting has its own writer, and all of them work on a file that already holds a pet's
// section, so every write must keep what it does not own.
TEST(Presence, ReadsWhatTheMenuWritesAndKeepsThePartsKeys)
{
    test::TempDir dir;
    const auto file = dir / "pimbo.INI";
    dir.write("pimbo.INI", "[pimbo1]\r\nhealth=64\r\n");
    writeMute(file, true);
    writeStepAside(file, false);
    writeQuietUntil(file, tomorrowMorning(at(15, 21, 0)));
    // Times are minutes since midnight, here 540 and 1050. The days are a bit mask with Monday as
    // bit 0 and Sunday as bit 6, so 0x41 is Monday and Sunday, written as "mon,sun" below.
    writeDaily(file, DailyQuiet{9 * 60, 17 * 60 + 30, 0x41});
    const Settings s = readSettings(file);
    EXPECT_TRUE(s.mute);
    EXPECT_FALSE(s.stepAside);
    // ASSERT, because the next line dereferences the optional; the same holds for the daily hours
    // below.
    ASSERT_TRUE(s.quietUntil);
    EXPECT_EQ(launcher::formatMoment(*s.quietUntil), "2026-06-16 07:00");
    ASSERT_TRUE(s.daily);
    EXPECT_EQ(*s.daily, (DailyQuiet{540, 1050, 0x41}));
    EXPECT_TRUE(s.notes.empty());
    const std::string text = dir.read("pimbo.INI");
    // The search text includes the line endings, so a writer that turned them into bare newlines
    // would fail here too.
    EXPECT_NE(text.find("[pimbo1]\r\nhealth=64\r\n"), std::string::npos);
    EXPECT_NE(text.find("quietdays=mon,sun"), std::string::npos);

    // Clearing must not leave half a span behind: a lone start time would be read as a fault and
    // add a note, which the last check of this test rules out.
    writeQuietUntil(file, std::nullopt);
    writeDaily(file, std::nullopt);
    const Settings cleared = readSettings(file);
    EXPECT_FALSE(cleared.quietUntil);
    EXPECT_FALSE(cleared.daily);
    EXPECT_TRUE(cleared.notes.empty());
}

TEST(Presence, UnreadableSettingsMeanNoQuietAndSaySo)
{
    struct Case {
        const char* text;
        const char* noted;
    };
    // One bad part discards the whole span: "mon,funday" does not fall back to Monday, and a good
    // end time does not rescue a bad start. However many parts are bad, a row yields a single
    // note, which must contain the second text.
    const Case cases[] = {
        {"quietuntil=tomorrow", "quietuntil"},
        {"quietuntil=2026-02-30 10:00", "quietuntil"},
        {"quietfrom=25:00\nquietto=07:00", "quietfrom"},
        {"quietfrom=9\nquietto=17:30", "quietfrom"},
        {"quietfrom=09:00\nquietto=17:30\nquietdays=mon,funday", "quietdays"},
        {"quietfrom=25:00\nquietto=99:99", "quietfrom=25:00"},  // two bad times, one line
        {"quietfrom=09:00", "\"quietfrom=09:00\" make no span"},  // half a span
        {"quietfrom=10:00\nquietto=10:00", "quietto=10:00"},     // a span of no length
        {"quietfrom=09:00\nquietto=17:30\nquietdays=", "quietdays="},  // on no day
        {"awakeuntil=soon", "awakeuntil"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        dir.write("pimbo.INI", std::string("[Pocketmin]\n") + c.text + "\n");
        const Settings s = readSettings(dir / "pimbo.INI");
        EXPECT_FALSE(s.quietUntil) << c.text;
        EXPECT_FALSE(s.daily) << c.text;
        // Monday at 10:00 lies inside 09:00-17:30, so a span kept despite its bad day list would
        // show up as quiet here.
        EXPECT_FALSE(isQuiet(s, at(15, 10, 0))) << c.text;
        // Must stop the test on failure, since the next line reads the first note.
        ASSERT_EQ(s.notes.size(), 1u) << c.text;
        EXPECT_NE(s.notes[0].find(c.noted), std::string::npos) << s.notes[0];
    }
}

TEST(Presence, UntilTomorrowEndsAtSevenInTheMorning)
{
    struct Case {
        DateTime chosen;
        const char* end;
    };
    // The boundary is 07:00 itself: chosen at 06:59 the quiet ends a minute later, chosen at 07:00
    // it lasts until the next day. The last row also carries the date into July.
    const Case cases[] = {
        {at(15, 0, 0), "2026-06-15 07:00"},   {at(15, 2, 0), "2026-06-15 07:00"},
        {at(15, 6, 59), "2026-06-15 07:00"},  {at(15, 7, 0), "2026-06-16 07:00"},
        {at(15, 21, 0), "2026-06-16 07:00"},  {at(30, 23, 59), "2026-07-01 07:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::formatMoment(tomorrowMorning(c.chosen)), c.end) << c.chosen.hour;
}

TEST(Presence, TheQuietEndsWhereTheMenuSaysIt)
{
    Settings office = daily("09:00", "17:30");
    Settings night = daily("22:00", "07:00", "mon,tue,wed,thu,fri,sat,sun");
    Settings hourIntoOffice = office;
    // This hour ends at 09:30, when the office span has already begun, so the quiet runs on
    // without a gap and the end to report is 17:30, not 09:30.
    hourIntoOffice.quietUntil = anHourFrom(at(15, 8, 30));
    struct Case {
        const char* name;
        // A reference, so the Settings objects above must outlive the table.
        const Settings& settings;
        DateTime now;
        const char* end;  // nullptr: not quiet
    };
    const Case cases[] = {
        {"office hours", office, at(17, 10, 0), "17:30"},
        {"after the office", office, at(17, 18, 0), nullptr},
        {"night, evening", night, at(17, 23, 0), "tomorrow at 07:00"},
        {"night, morning", night, at(17, 3, 0), "07:00"},
        {"an hour running into the office hours", hourIntoOffice, at(15, 8, 45), "17:30"},
    };
    for (const Case& c : cases) {
        const auto end = quietEnd(c.settings, c.now);
        // Stops on a mismatch, so that a null expected text never reaches the comparison below.
        ASSERT_EQ(end.has_value(), c.end != nullptr) << c.name;
        if (end) {
            EXPECT_EQ(describeEnd(*end, c.now), c.end) << c.name;
        }
    }
    // Beyond tomorrow the weekday is named: the 20th is three days after Wednesday the 17th, and
    // 540 minutes is 09:00.
    EXPECT_EQ(describeEnd({launcher::dayNumber(2026, 6, 20), 540}, at(17, 10, 0)), "Sat at 09:00");
}

TEST(Presence, EndingTheQuietSkipsTheSpanUntilItsNextStart)
{
    test::TempDir dir;
    const auto file = dir / "pimbo.INI";
    dir.write("pimbo.INI", "[pimbo1]\nhealth=64\n");
    writeDaily(file, DailyQuiet{9 * 60, 17 * 60 + 30, 0x1f});
    // The asked-for hour runs until 10:30, so at 10:00 both kinds of quiet hold and ending the
    // quiet has to deal with both.
    writeQuietUntil(file, anHourFrom(at(17, 9, 30)));
    ASSERT_TRUE(isQuiet(readSettings(file), at(17, 10, 0)));  // a Wednesday
    endQuiet(file, readSettings(file), at(17, 10, 0));
    const Settings s = readSettings(file);
    EXPECT_TRUE(s.notes.empty());
    EXPECT_FALSE(s.quietUntil);
    // 17:29 is the telling moment: it is still inside the daily span, so the skip must last to the
    // span's end and not just past the moment of asking.
    for (const DateTime& now : {at(17, 10, 0), at(17, 17, 29), at(17, 20, 0)})
        EXPECT_FALSE(isQuiet(s, now)) << now.hour;
    EXPECT_TRUE(isQuiet(s, at(18, 9, 0)));  // the next day's span holds again
    DateTime before = at(17, 17, 29);
    before.second = 30;
    // Even while the span is skipped, its 17:30 end is still reported as the next change: 30
    // seconds plus the 50 ms margin.
    EXPECT_EQ(msUntilChange(s, before), 30'050);

    // Outside any span it forgets only the hour asked for.
    writeQuietUntil(file, anHourFrom(at(17, 18, 0)));
    // At 18:10 the office span is over and only the hour asked for at 18:00 is running. Ending it
    // must not skip the span of the following morning.
    endQuiet(file, readSettings(file), at(17, 18, 10));
    EXPECT_FALSE(quietEnd(readSettings(file), at(17, 18, 10)));
    EXPECT_TRUE(isQuiet(readSettings(file), at(18, 9, 0)));
}

TEST(Presence, ClockAndDayTextsRoundTrip)
{
    // 9 * 60 + 5 = 545. The hour may have one digit and spaces around the text are ignored, but
    // the minutes need two digits, so "12:5" is refused below.
    EXPECT_EQ(parseClock("9:05"), 545);
    EXPECT_EQ(parseClock(" 23:59 "), 1439);
    for (const char* bad : {"24:00", "12:60", "1200", "12:5", ":30", "ab:cd", ""})
        EXPECT_FALSE(parseClock(bad)) << bad;
    // Formatting pads the hour, so "9:05" comes back as "09:05": the value survives the round
    // trip, not the spelling.
    EXPECT_EQ(formatClock(545), "09:05");
    // Saturday is bit 5 and Sunday bit 6: 0x20 + 0x40 = 0x60. Letter case and the space after the
    // comma do not matter.
    EXPECT_EQ(parseDays("Sat, SUN"), 0x60);
    EXPECT_EQ(formatDays(0x1f), "mon,tue,wed,thu,fri");
    // Only commas separate days; with another separator the whole text is refused rather than read
    // up to the first day.
    EXPECT_FALSE(parseDays("mon;tue"));
}

} // namespace
