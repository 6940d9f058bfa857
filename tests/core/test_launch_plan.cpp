// The launcher's decisions with a fixed clock, a scripted random source and a
// made-up idle time: when each mode starts the pet, that a running pet is never
// joined by a second one, that an idle period gets one pet only, and that a
// drawn parliamentary day survives a restart.
#include "launcher/LaunchPlan.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace pm;
using namespace pm::launcher;
using pm::test::ScriptedRandom;

DateTime at(uint16_t day, uint16_t hour, uint16_t minute, uint16_t second = 0, uint16_t msec = 0)
{
    return DateTime{2026, 6, day, hour, minute, second, msec};
}

Moment moment(uint16_t day, uint16_t hour, uint16_t minute)
{
    return momentOf(at(day, hour, minute));
}

constexpr int64_t minute = 60'000;

Modes only(bool Modes::*mode)
{
    Modes modes;
    modes.startup = false;
    modes.*mode = true;
    return modes;
}

// One decision of a session: the clock, the idle time and whether a pet is
// up, and what should come of it.
struct Step {
    DateTime now;
    std::optional<int64_t> idleMs;
    bool petRunning;
    Reason start;
    Reason skipped = Reason::None;
};

void runSession(const Modes& modes, const std::vector<Step>& steps)
{
    LaunchPlan plan;
    ScriptedRandom random;  // no mode below draws: any draw fails the test
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const Decision decision = plan.decide(modes, step.now, step.idleMs, step.petRunning, random);
        EXPECT_EQ(decision.start, step.start) << "step " << i;
        EXPECT_EQ(decision.skipped, step.skipped) << "step " << i;
    }
}

TEST(LaunchPlan, StartUpModeStartsThePetOnceAtLogin)
{
    runSession(only(&Modes::startup), {
        {at(15, 8, 0), std::nullopt, false, Reason::Login},
        {at(15, 8, 1), std::nullopt, false, Reason::None},
        {at(16, 8, 0), std::nullopt, false, Reason::None},
    });
    // A pet that is up at login (restored by the session) is left alone, and
    // the login start is not made up for later.
    runSession(only(&Modes::startup), {
        {at(15, 8, 0), std::nullopt, true, Reason::None, Reason::Login},
        {at(15, 8, 1), std::nullopt, false, Reason::None},
    });
    Modes none = only(&Modes::startup);
    none.startup = false;
    runSession(none, {{at(15, 8, 0), std::nullopt, false, Reason::None}});
}

TEST(LaunchPlan, NewsModeStartsThePetAtTheTopOfEveryHour)
{
    runSession(only(&Modes::newsb), {
        {at(15, 10, 2, 0), std::nullopt, false, Reason::None},   // login too late for 10:00
        {at(15, 10, 59, 59, 999), std::nullopt, false, Reason::None},
        {at(15, 11, 0, 0, 50), std::nullopt, false, Reason::News},
        {at(15, 11, 0, 30), std::nullopt, true, Reason::None},   // same hour, pet up
        {at(15, 11, 1, 59), std::nullopt, false, Reason::None},  // same hour, pet gone
        {at(15, 12, 1, 10), std::nullopt, false, Reason::News},  // a late wake-up still briefs
        {at(15, 13, 0, 0), std::nullopt, true, Reason::None, Reason::News},
        {at(15, 13, 0, 30), std::nullopt, false, Reason::None},  // 13:00 counts as given
        {at(16, 0, 0, 0, 50), std::nullopt, false, Reason::News},
    });
}

TEST(LaunchPlan, SleepsUntilJustPastTheNextHourAndNeverLongerThanAMinute)
{
    LaunchPlan plan;
    ScriptedRandom random;
    EXPECT_EQ(plan.decide(only(&Modes::newsb), at(15, 10, 59, 30), std::nullopt, false, random).sleepMs,
              30'000 + LaunchPlan::wakeMarginMs);
    EXPECT_EQ(plan.decide(only(&Modes::newsb), at(15, 10, 30), std::nullopt, false, random).sleepMs,
              LaunchPlan::longestSleepMs);
    Modes none = only(&Modes::startup);
    none.startup = false;
    const Decision quiet = plan.decide(none, at(15, 10, 30), std::nullopt, false, random);
    EXPECT_EQ(quiet.sleepMs, LaunchPlan::longestSleepMs);
    EXPECT_FALSE(quiet.wantsIdle);
}

TEST(LaunchPlan, IdleModeStartsThePetOncePerIdlePeriod)
{
    Modes modes = only(&Modes::scsav);
    modes.savtim = 5;
    runSession(modes, {
        {at(15, 9, 0, 0), 0, false, Reason::None},
        {at(15, 9, 4, 59), 5 * minute - 1, false, Reason::None},
        {at(15, 9, 5, 0), 5 * minute, false, Reason::Idle},
        {at(15, 9, 5, 30), 5 * minute + 30'000, false, Reason::None},
        {at(15, 9, 6, 0), 6 * minute, false, Reason::None},  // still the same idle period
        {at(15, 9, 6, 30), 20'000, false, Reason::None},     // the user came back
        {at(15, 9, 12, 0), 5 * minute + 500, false, Reason::Idle},
        // The idle time fell between two readings (someone touched the mouse)
        // and has grown past 5 minutes again: a new period.
        {at(15, 9, 13, 0), 5 * minute + 100, false, Reason::Idle},
        {at(15, 9, 13, 30), std::nullopt, false, Reason::None},  // no source this time
        {at(15, 9, 14, 0), 7 * minute, false, Reason::None},
    });
}

TEST(LaunchPlan, AnIdlePeriodMetWithAPetUpGetsNoPetLater)
{
    Modes modes = only(&Modes::scsav);
    modes.savtim = 1;
    runSession(modes, {
        {at(15, 9, 0), minute, true, Reason::None, Reason::Idle},
        {at(15, 9, 1), 2 * minute, false, Reason::None},
        {at(15, 9, 2), 1000, false, Reason::None},
        {at(15, 9, 3), minute, false, Reason::Idle},
    });
}

TEST(LaunchPlan, PollsTheIdleTimeOnlyWhileIdleModeIsOn)
{
    LaunchPlan plan;
    ScriptedRandom random;
    const Decision on = plan.decide(only(&Modes::scsav), at(15, 9, 0), std::nullopt, false, random);
    EXPECT_TRUE(on.wantsIdle);
    EXPECT_EQ(on.sleepMs, LaunchPlan::idlePollMs);
    const Decision off = plan.decide(only(&Modes::newsb), at(15, 9, 30), std::nullopt, false, random);
    EXPECT_FALSE(off.wantsIdle);
}

// --- the parliamentary day ----------------------------------------------------------------

TEST(LaunchPlan, DrawsAParliamentaryMomentWithinRandaysAndKeepsItAcrossRestarts)
{
    Modes modes = only(&Modes::parl);
    modes.randays = 3;
    ScriptedRandom random;
    // 14:30 on the 15th: day 2 of the 3 from today (the 17th), minute 600.
    random.expect(3, 2).expect(1440, 600);
    LaunchPlan first;
    const Decision drawn = first.decide(modes, at(15, 14, 30), std::nullopt, false, random);
    EXPECT_EQ(drawn.start, Reason::None);
    ASSERT_TRUE(drawn.newParlday);
    EXPECT_EQ(formatMoment(*drawn.newParlday), "2026-06-17 10:00");
    EXPECT_TRUE(random.done());

    // After a reboot the launcher finds the moment in the file and draws nothing.
    modes.parlday = drawn.newParlday;
    LaunchPlan second;
    const Decision kept = second.decide(modes, at(16, 9, 0), std::nullopt, false, random);
    EXPECT_EQ(kept.start, Reason::None);
    EXPECT_FALSE(kept.newParlday);
    EXPECT_EQ(second.decide(modes, at(17, 9, 59, 30), std::nullopt, false, random).sleepMs,
              30'000 + LaunchPlan::wakeMarginMs);

    // At the moment: the pet comes, and the next day is drawn from tomorrow on.
    random.expect(3, 0).expect(1440, 5);
    const Decision due = second.decide(modes, at(17, 10, 0, 0, 50), std::nullopt, false, random);
    EXPECT_EQ(due.start, Reason::Parliament);
    ASSERT_TRUE(due.newParlday);
    EXPECT_EQ(formatMoment(*due.newParlday), "2026-06-18 00:05");
    EXPECT_TRUE(random.done());
}

TEST(LaunchPlan, ParliamentaryMomentsThatPassedOrNoLongerFit)
{
    struct Case {
        const char* name;
        int32_t randays;
        std::optional<Moment> kept;
        DateTime now;
        std::vector<std::pair<uint32_t, int32_t>> draws;
        Reason start;
        const char* newParlday;
    };
    const Case cases[] = {
        // Logged in after the moment on its own day: he comes at once.
        {"passed today", 3, moment(17, 10, 0), at(17, 12, 0), {{3, 1}, {1440, 7}}, Reason::Parliament,
         "2026-06-19 00:07"},
        // A day without a session: drawn again from today, where only the
        // minutes still to come may be drawn (14:30 leaves 570).
        {"missed day", 3, moment(14, 10, 0), at(15, 14, 30), {{3, 0}, {570, 569}}, Reason::None,
         "2026-06-15 23:59"},
        // The user shortened randays: a day beyond it is drawn again.
        {"beyond randays", 2, moment(30, 10, 0), at(15, 14, 30), {{2, 1}, {1440, 0}}, Reason::None,
         "2026-06-16 00:00"},
        // Every day: one day to draw from, today's present minute included;
        // drawn as the present minute it is due at once, and tomorrow is next.
        {"every day", 0, std::nullopt, at(15, 14, 30), {{1, 0}, {570, 0}, {1, 0}, {1440, 3}},
         Reason::Parliament, "2026-06-16 00:03"},
        {"every day, next", -5, moment(15, 14, 30), at(15, 14, 30), {{1, 0}, {1440, 100}},
         Reason::Parliament, "2026-06-16 01:40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modes modes = only(&Modes::parl);
        modes.randays = c.randays;
        modes.parlday = c.kept;
        ScriptedRandom random;
        for (auto [bound, value] : c.draws)
            random.expect(bound, value);
        LaunchPlan plan;
        const Decision decision = plan.decide(modes, c.now, std::nullopt, false, random);
        EXPECT_EQ(decision.start, c.start);
        ASSERT_TRUE(decision.newParlday);
        EXPECT_EQ(formatMoment(*decision.newParlday), c.newParlday);
        EXPECT_TRUE(random.done());
    }
}

TEST(LaunchPlan, AParliamentaryMomentMetWithAPetUpCountsAsGiven)
{
    Modes modes = only(&Modes::parl);
    modes.randays = 2;
    modes.parlday = moment(15, 9, 0);
    ScriptedRandom random;
    random.expect(2, 1).expect(1440, 60);
    LaunchPlan plan;
    const Decision decision = plan.decide(modes, at(15, 9, 0), std::nullopt, true, random);
    EXPECT_EQ(decision.start, Reason::None);
    EXPECT_EQ(decision.skipped, Reason::Parliament);
    EXPECT_EQ(formatMoment(*decision.newParlday), "2026-06-17 01:00");
}

// The file did not keep a drawn moment (a refused write): the launcher keeps
// to the one it drew instead of drawing a new one every minute.
TEST(LaunchPlan, KeepsItsOwnDrawWhenTheFileLostIt)
{
    Modes modes = only(&Modes::parl);
    modes.randays = 5;
    ScriptedRandom random;
    random.expect(5, 3).expect(1440, 0);
    LaunchPlan plan;
    const auto first = plan.decide(modes, at(15, 8, 0), std::nullopt, false, random).newParlday;
    const auto again = plan.decide(modes, at(15, 8, 1), std::nullopt, false, random).newParlday;
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again);
    EXPECT_TRUE(random.done());
}

TEST(LaunchPlan, ModesDueTogetherStartOnePet)
{
    Modes modes;
    modes.startup = modes.newsb = modes.scsav = true;
    modes.savtim = 1;
    runSession(modes, {
        {at(15, 11, 0), 2 * minute, false, Reason::Login},
        {at(15, 11, 0, 30), 2 * minute + 30'000, false, Reason::None},
    });
}

} // namespace

// --- quiet and full-screen windows --------------------------------------------------------

TEST(LaunchPlan, QuietAndFullScreenHoldStartsBack)
{
    // One session per row: each decision with its quiet and full-screen
    // state, and what starts, what is held and why.
    struct Step {
        DateTime now;
        Courtesy courtesy;
        Reason start;
        Reason held;
        Hold holdFor;
        bool petRunning = false;
    };
    struct Case {
        const char* name;
        Modes modes;
        std::vector<Step> steps;
    };
    const Courtesy free{}, quiet{true, false}, fullScreen{false, true}, both{true, true};
    const Case cases[] = {
        {"login while quiet is dropped", only(&Modes::startup),
         {{at(15, 8, 0), quiet, Reason::None, Reason::Login, Hold::Quiet},
          {at(15, 9, 0), free, Reason::None, Reason::None, Hold::None}}},
        {"login waits for the full-screen window", only(&Modes::startup),
         {{at(15, 8, 0), fullScreen, Reason::None, Reason::Login, Hold::FullScreen},
          {at(15, 8, 10), fullScreen, Reason::None, Reason::Login, Hold::FullScreen},
          {at(15, 8, 20), free, Reason::Login, Reason::None, Hold::None},
          {at(15, 8, 21), free, Reason::None, Reason::None, Hold::None}}},
        {"quiet wins over full screen", only(&Modes::startup),
         {{at(15, 8, 0), both, Reason::None, Reason::Login, Hold::Quiet},
          {at(15, 8, 1), free, Reason::None, Reason::None, Hold::None}}},
        {"news while quiet, then the next hour", only(&Modes::newsb),
         {{at(15, 11, 0), quiet, Reason::None, Reason::News, Hold::Quiet},
          {at(15, 11, 1), free, Reason::None, Reason::None, Hold::None},
          {at(15, 12, 0), free, Reason::News, Reason::None, Hold::None}}},
        {"news waits within its minutes", only(&Modes::newsb),
         {{at(15, 11, 0), fullScreen, Reason::None, Reason::News, Hold::FullScreen},
          {at(15, 11, 2), free, Reason::News, Reason::None, Hold::None}}},
        {"news that waited past its minutes is dropped", only(&Modes::newsb),
         {{at(15, 11, 0), fullScreen, Reason::None, Reason::News, Hold::FullScreen},
          {at(15, 11, 3), free, Reason::None, Reason::None, Hold::None},
          {at(15, 12, 0), free, Reason::News, Reason::None, Hold::None}}},
        {"a waiting start meets a pet up", only(&Modes::startup),
         {{at(15, 8, 0), fullScreen, Reason::None, Reason::Login, Hold::FullScreen},
          {at(15, 8, 5), free, Reason::None, Reason::None, Hold::None, true},
          {at(15, 8, 6), free, Reason::None, Reason::None, Hold::None}}},
    };
    for (const Case& c : cases) {
        LaunchPlan plan;
        ScriptedRandom random;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const Decision d = plan.decide(c.modes, step.now, std::nullopt, step.petRunning, random,
                                           step.courtesy);
            EXPECT_EQ(d.start, step.start) << c.name << ", step " << i;
            EXPECT_EQ(d.held, step.held) << c.name << ", step " << i;
            EXPECT_EQ(d.holdFor, step.holdFor) << c.name << ", step " << i;
        }
    }
}

TEST(LaunchPlan, AnIdleStartWaitsForTheFullScreenWindow)
{
    Modes modes = only(&Modes::scsav);
    modes.savtim = 1;
    LaunchPlan plan;
    ScriptedRandom random;
    EXPECT_EQ(plan.decide(modes, at(15, 9, 0), minute, false, random, {false, true}).held, Reason::Idle);
    EXPECT_EQ(plan.decide(modes, at(15, 9, 1), 2 * minute, false, random, {false, true}).held,
              Reason::Idle);
    EXPECT_EQ(plan.decide(modes, at(15, 9, 2), 3 * minute, false, random, {}).start, Reason::Idle);
}
