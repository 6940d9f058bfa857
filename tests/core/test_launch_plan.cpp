// The launcher's decisions with a fixed clock, a scripted random source and a
// made-up idle time: when each mode starts the pet, that a running pet is never
// joined by a second one, that an idle period gets one pet only, and that a
// drawn parliamentary day survives a restart.
#include "launcher/LaunchPlan.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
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

TEST(LaunchPlan, AnIdlePeriodMetWithAPetUpGetsItsPetWhenHeHasGone)
{
    Modes modes = only(&Modes::scsav);
    modes.savtim = 1;
    // He leaves while the desktop is still idle: the idle start comes then,
    // once.
    runSession(modes, {
        {at(15, 9, 0), minute, true, Reason::None, Reason::Idle},
        {at(15, 9, 0, 30), minute + 30'000, true, Reason::None},  // said once, not at every look
        {at(15, 9, 1), 2 * minute, false, Reason::Idle},
        {at(15, 9, 1, 30), 2 * minute + 30'000, false, Reason::None},
        {at(15, 9, 2), 1000, false, Reason::None},
        {at(15, 9, 3), minute, false, Reason::Idle},
    });
    // The user came back before he left: that period is over.
    runSession(modes, {
        {at(15, 9, 0), minute, true, Reason::None, Reason::Idle},
        {at(15, 9, 0, 30), 2'000, true, Reason::None},
        {at(15, 9, 1), 32'000, false, Reason::None},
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

// --- the modes together ------------------------------------------------------------------------

// What a pet started for a reason does with the modes ticked: "plain" (stays
// until the user closes him), "brief" (a statement at every tick, and he
// leaves after minute 2 of the hour), "random" (leaves at a random tick),
// "black" (on the black backdrop).
std::string pet(Reason startedBy, const Modes& modes)
{
    const LauncherRules rules = launcherRules(startedBy, true, modes.scsav, modes.newsb, modes.parl);
    std::string what;
    if (rules.backdrop)
        what += " black";
    if (rules.briefing)
        what += " brief";
    if (rules.parliament)
        what += " random";
    return what.empty() ? " plain" : what;
}

// Adds "hh:mm reason[ what]" to a day's starts, " | " between them.
void noteStart(std::string& starts, const DateTime& now, Reason reason, const std::string& what = "")
{
    char when[16];
    std::snprintf(when, sizeof when, "%02d:%02d", now.hour, now.minute);
    starts += std::string(starts.empty() ? "" : " | ") + when + " " + startedByValue(reason) + what;
}

// One day of a session: login at 08:59:30; the user at work over 09:00; away
// from 09:15, so idle 5 minutes at 09:20; back at 09:30; the parliamentary
// moment at 11:30; at work again over 12:00. Every pet started is gone by the
// next step. Each start reads "hh:mm reason what-the-pet-does". told: whether
// the pet learns why it was started (as pimboload tells it), or follows the
// mode keys alone (a pet started with "loader" set by anyone else).
std::string day(Modes modes, bool told = true)
{
    struct Point {
        DateTime now;
        int64_t idleMs;
    };
    const Point steps[] = {
        {at(15, 8, 59, 30), 0},          {at(15, 9, 0, 0, 50), 20'000}, {at(15, 9, 20), 5 * minute},
        {at(15, 9, 20, 30), 5 * minute + 30'000}, {at(15, 9, 30), 1000}, {at(15, 11, 30, 0, 50), 0},
        {at(15, 12, 0, 0, 50), 0},
    };
    modes.savtim = 5;
    modes.randays = 1;
    modes.parlday = moment(15, 11, 30);
    ScriptedRandom random;
    if (modes.parl)
        random.expect(1, 0).expect(1440, 0);  // the next moment, drawn once this one is given
    LaunchPlan plan;
    std::string starts;
    for (const Point& step : steps) {
        const std::optional<int64_t> idle = modes.scsav ? std::optional<int64_t>(step.idleMs) : std::nullopt;
        const Decision decision = plan.decide({modes, step.now, idle, false, {}}, random);
        EXPECT_FALSE(decision.stop);
        if (decision.newParlday)
            modes.parlday = decision.newParlday;
        if (decision.start != Reason::None)
            noteStart(starts, step.now, decision.start, pet(told ? decision.start : Reason::None, modes));
    }
    EXPECT_TRUE(random.done());
    return starts;
}

Modes ticked(const std::string& which)
{
    Modes modes;
    modes.startup = which.find('S') != std::string::npos;
    modes.scsav = which.find('I') != std::string::npos;
    modes.newsb = which.find('N') != std::string::npos;
    modes.parl = which.find('P') != std::string::npos;
    return modes;
}

// S at login, I idle desktop, N news briefings, P parliamentary day: every pair
// and triple (and the singles and all four) through the same day. A black
// backdrop comes only with an idle start, a briefing only for the news, and the
// idle pet stays whatever else is ticked.
TEST(LaunchPlanTogether, EveryCombinationOfModesThroughOneDay)
{
    const std::string login = "08:59 login plain", news9 = "09:00 news brief",
                      idle = "09:20 idle black", parl = "11:30 parliament random",
                      news12 = "12:00 news brief";
    const auto join = [](std::initializer_list<std::string> parts) {
        std::string out;
        for (const auto& part : parts)
            out += (out.empty() ? "" : " | ") + part;
        return out;
    };
    const std::pair<const char*, std::string> rows[] = {
        {"S", login},
        {"I", idle},
        {"N", join({news9, news12})},
        {"P", parl},
        {"SI", join({login, idle})},
        {"SN", join({login, news9, news12})},
        {"SP", join({login, parl})},
        {"IN", join({news9, idle, news12})},
        {"IP", join({idle, parl})},
        {"NP", join({news9, parl, news12})},
        {"SIN", join({login, news9, idle, news12})},
        {"SIP", join({login, idle, parl})},
        {"SNP", join({login, news9, parl, news12})},
        {"INP", join({news9, idle, parl, news12})},
        {"SINP", join({login, news9, idle, parl, news12})},
    };
    for (const auto& [which, expected] : rows) {
        SCOPED_TRACE(which);
        EXPECT_EQ(day(ticked(which)), expected);
    }
}

// The same day for a pet that is not told why: "loader" and the mode keys
// alone, exactly the old rules, so the modes mix in every pet.
TEST(LaunchPlanTogether, APetNotToldWhyFollowsEveryRuleItsKeysAskFor)
{
    EXPECT_EQ(day(ticked("SIN"), false),
              "08:59 login black brief | 09:00 news black brief | 09:20 idle black brief | "
              "12:00 news black brief");
    EXPECT_EQ(day(ticked("SP"), false), "08:59 login random | 11:30 parliament random");
}

TEST(LaunchPlanTogether, RulesFollowLoaderAndTheKeysAndThenTheReason)
{
    struct Case {
        Reason told;
        bool loader, scsav, newsb, parl;
        LauncherRules rules;
    };
    const Case cases[] = {
        {Reason::None, false, true, true, true, {false, false, false}},
        {Reason::Idle, false, true, true, true, {false, false, false}},
        {Reason::None, true, true, false, true, {true, false, true}},
        {Reason::Idle, true, false, true, true, {false, false, false}},  // idle mode turned off since
        {Reason::News, true, true, true, false, {false, true, false}},
        {Reason::Parliament, true, false, false, true, {false, false, true}},
        {Reason::Login, true, true, true, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(describe(c.told)) + (c.loader ? ", loader" : ""));
        EXPECT_EQ(launcherRules(c.told, c.loader, c.scsav, c.newsb, c.parl), c.rules);
    }
}

TEST(LaunchPlanTogether, StartReasonsReadAsTheLauncherWritesThem)
{
    for (Reason reason : {Reason::Login, Reason::News, Reason::Parliament, Reason::Idle})
        EXPECT_EQ(parseStartedBy(startedByValue(reason)), reason);
    for (const char* other : {"", "loader", "Idle", " idle", "idle\n", "scsav"})
        EXPECT_EQ(parseStartedBy(other), Reason::None) << other;
}

// Started by the launcher (a reason) or by a screen saver (pimdoze's mark, no
// reason): nobody asked for him by hand. The mark leaves him untold.
TEST(LaunchPlanTogether, AStartNobodyAskedForIsToldApartFromItsReason)
{
    struct Case {
        const char* startedBy;  // nullptr: unset
        const char* notByHand;
        bool unasked;
        Reason reason;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, Reason::None}, {"", nullptr, false, Reason::None},
        {"login", nullptr, true, Reason::Login}, {nullptr, "1", true, Reason::None},
        {"idle", "1", true, Reason::Idle},       {nullptr, "0", false, Reason::None},
        {nullptr, "", false, Reason::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.startedBy ? c.startedBy : "-") + "/" + (c.notByHand ? c.notByHand : "-"));
        c.startedBy ? setenv(startedByVariable, c.startedBy, 1) : unsetenv(startedByVariable);
        c.notByHand ? setenv(notByHandVariable, c.notByHand, 1) : unsetenv(notByHandVariable);
        EXPECT_EQ(startedUnasked(), c.unasked);
        EXPECT_EQ(startedByFromEnvironment(), c.reason);
    }
    unsetenv(startedByVariable);
    unsetenv(notByHandVariable);
}

TEST(LaunchPlanTogether, EndsWhenEveryModeIsUntickedAndLeavesOutALoginBehindIt)
{
    ScriptedRandom random;
    LaunchPlan plan;
    const Decision off = plan.decide(ticked(""), at(15, 9, 0), std::nullopt, false, random);
    EXPECT_TRUE(off.stop);
    EXPECT_EQ(off.start, Reason::None);
    EXPECT_FALSE(plan.decide(ticked("S"), at(15, 9, 1), std::nullopt, false, random).stop);

    // Started by the idle mode dialog in the middle of a session: no login start.
    LaunchPlan later(true);
    EXPECT_EQ(later.decide(ticked("SI"), at(15, 9, 0), 0, false, random).start, Reason::None);
}

TEST(LaunchPlan, ModesDueTogetherStartOnePet)
{
    Modes modes;
    modes.startup = modes.newsb = modes.scsav = true;
    modes.savtim = 1;
    runSession(modes, {
        {at(15, 11, 0), 2 * minute, false, Reason::Login},
        {at(15, 11, 0, 30), 2 * minute + 30'000, true, Reason::None},  // he is up: no second pet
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

// The user came back to the desktop before the full-screen window left it: the
// idle start that waited is dropped, and the next idle period gets its own.
TEST(LaunchPlan, AnIdleStartThatWaitedIsDroppedOnceTheUserIsBack)
{
    Modes modes = only(&Modes::scsav);
    modes.savtim = 1;
    const Courtesy fullScreen{false, true};
    struct Step {
        DateTime now;
        int64_t idleMs;
        Courtesy courtesy;
        Reason start;
        Reason held;
    };
    const Step steps[] = {
        {at(15, 9, 0), minute, fullScreen, Reason::None, Reason::Idle},
        {at(15, 9, 5), 6 * minute, fullScreen, Reason::None, Reason::Idle},
        {at(15, 9, 5, 6), 4'000, {}, Reason::None, Reason::None},  // back, and out of full screen
        {at(15, 9, 5, 30), 28'000, {}, Reason::None, Reason::None},
        {at(15, 9, 7), minute + 500, {}, Reason::Idle, Reason::None},
    };
    LaunchPlan plan;
    ScriptedRandom random;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        const Decision d = plan.decide(modes, step.now, step.idleMs, false, random, step.courtesy);
        EXPECT_EQ(d.start, step.start) << "step " << i;
        EXPECT_EQ(d.held, step.held) << "step " << i;
    }
}

// One day with news, parliamentary and idle mode on, the pets staying as long
// as their rules keep them: the briefing pet from 09:00 to 09:03, the
// parliamentary one from 11:30 to 11:41, the idle one until the user closes
// him. The user leaves at 08:55, so the desktop is idle past 5 minutes while
// the briefing pet is up, and again while the parliamentary one is. Between
// the two a film plays full screen from 10:00: the idle start that falls due
// at 10:05 waits, and is dropped when the user comes back at 10:40 and leaves
// full screen.
TEST(LaunchPlanTogether, AnIdleDeskGetsItsPetWhenTheBriefingOrParliamentaryPetLeaves)
{
    Modes modes = ticked("INP");
    modes.savtim = 5;
    modes.randays = 1;
    modes.parlday = moment(15, 11, 30);
    ScriptedRandom random;
    random.expect(1, 0).expect(1440, 0);  // the next parliamentary moment
    struct Point {
        DateTime now;
        int64_t idleMs;
        bool petUp;  // the pet started before is still up
        bool film = false;
    };
    const Point steps[] = {
        {at(15, 8, 59, 30), 4 * minute + 30'000, false},
        {at(15, 9, 0, 0, 50), 5 * minute, false},         // the briefing (the idle period passed over)
        {at(15, 9, 0, 30), 5 * minute + 30'000, true},
        {at(15, 9, 3), 8 * minute, false},                // the briefing pet left: the idle start
        {at(15, 9, 3, 30), 8 * minute + 30'000, true},
        {at(15, 9, 10), 1'000, false},                    // the user is back and closed him
        {at(15, 10, 0), 0, false, true},
        {at(15, 10, 5), 5 * minute, false, true},         // held for the film
        {at(15, 10, 30), 30 * minute, false, true},
        {at(15, 10, 40, 6), 4'000, false},                // back, out of full screen: dropped
        {at(15, 10, 40, 30), 28'000, false},
        {at(15, 11, 20), 4 * minute, false},
        {at(15, 11, 30, 0, 50), 5 * minute + 10'000, false},  // parliament (the idle passed over)
        {at(15, 11, 35), 10 * minute, true},
        {at(15, 11, 41), 16 * minute, false},             // the parliamentary pet left
        {at(15, 11, 50), 1'000, false},
        {at(15, 11, 55), 6 * minute, false},              // a new idle period after the user's return
    };
    LaunchPlan plan;
    std::string starts;
    for (const Point& step : steps) {
        const Decision decision =
            plan.decide({modes, step.now, step.idleMs, step.petUp, {false, step.film}}, random);
        if (decision.newParlday)
            modes.parlday = decision.newParlday;
        if (decision.start != Reason::None)
            noteStart(starts, step.now, decision.start);
    }
    EXPECT_EQ(starts, "09:00 news | 09:03 idle | 11:30 parliament | 11:41 idle | 11:55 idle");
    EXPECT_TRUE(random.done());
}
