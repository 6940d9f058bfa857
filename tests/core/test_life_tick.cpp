// The life tick as a whole: the order of its draws, the statement request and
// veto odds, the launcher's run modes, the backdrop, the music box, the clock,
// the stay-on-top box and the popularity cap.
#include "platform/IniFile.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pm::test {
namespace {

// Baseline settings that the tests build on, by appending launcher keys or by changing the pet
// once it has started. Health, popularity and hunger sit where they add no draw of their own, so a
// daytime tick makes eight draws, the first row of the table below. A test changes one thing, has
// TickScript::quiet predict the draws for that state, overrides the answers it cares about, queues
// them and runs anim() against the queue. The prediction depends on the pet and the time, so it
// must be built after both are set.
const std::string calmPet = "[pimbo1]\nhealth=100\npopular=0\nhunger=50\nselfsuf=0\nsounds=0\n";

// One statement of stance 0 in every area, so that any request draws
// Random(1) for its candidate.
std::string oneStatementPerArea()
{
    // Each area yields two sections. For "social" they are [social], with number=1 and the
    // sentence as entry 1, and [socials], with the stance of that entry, 0. All six areas are
    // filled, so a request finds a statement whichever area the roll of six picks.
    std::string text;
    for (const char* area : {"social", "environment", "europe", "economic", "general", "defence"})
        text += std::string("[") + area + "]\nnumber=1\n1=We shall review the " + area
            + " review\n[" + area + "s]\n1=0\n";
    return text;
}

// Reads back what the pet wrote to its settings file. A key that is absent comes back as
// "missing", which no test expects, so an unsaved value fails the comparison visibly.
std::string savedValue(const PetRig& rig, const char* key)
{
    // Without this the read could be answered from cached contents instead of what is in the file
    // now.
    IniFile::clearCache();
    return IniFile(rig.dir / "pimbo.INI").ReadString("pimbo1", key, "missing");
}

// --- the order of the draws ------------------------------------------------------------

struct QuietCase {
    const char* state;
    std::string settings;
    // Runs after startPet, so it overrides what the settings loaded, and before the script is
    // built, so the script sees the changed state.
    std::function<void(PetRig&)> arrange;
    std::vector<uint32_t> bounds;  // every draw of one tick that triggers nothing, in order
};

// Pins the sequence twice: the script's prediction is compared with a hand-written list, then the
// real tick is run against that script. The prediction alone would not show that anim() agrees
// with it, and the tick alone would not show that the script is right.
TEST(LifeTickOrder, QuietTickMakesExactlyTheDrawsWhoseConditionsHold)
{
    // Read each row against the first. At 22:00 a 300 appears after 2700; a held pose drops the
    // 25, 40, 50 group; popularity -35 adds 10000, 40 and a second 20000. The parliamentary roll
    // of 500 comes before everything else. The briefing row ends in 6, 20000, 1, 2: its area roll,
    // then the candidate and veto draws of the request that this roll always makes.
    const std::vector<QuietCase> cases = {
        {"a content pet", calmPet, [](PetRig&) {},
         {800, 2700, 25, 40, 50, 900, 50, 20000}},
        {"after ten at night", calmPet, [](PetRig& r) { r.clock.set(22, 0); },
         {800, 2700, 300, 25, 40, 50, 900, 50, 20000}},
        {"a held pose", calmPet, [](PetRig& r) { r.pet.poseHold = 3; },
         {800, 2700, 900, 50, 20000}},
        {"adored beyond the cap", calmPet, [](PetRig& r) { r.pet.popular = 75; },
         {800, 2700, 25, 40, 50, 65000, 900, 1000, 50, 20000}},
        {"hated", calmPet, [](PetRig& r) { r.pet.popular = -35; },
         {800, 2700, 25, 40, 50, 10000, 900, 50, 40, 20000, 20000}},
        {"drunk, walking on frame 2", calmPet,
         [](PetRig& r) {
             r.pet.drunkenness = 5;
             r.pet.MBSprite1.setCurrentStrip(Pose::walkRight);
             r.pet.MBSprite1.setCurrentframe(2);
         },
         {800, 2700, 25, 40, 50, 300, 80, 10, 70, 900, 10, 50, 20000}},
        {"feeding himself", calmPet, [](PetRig& r) { r.pet.selfsuf = 1; },
         {800, 2700, 25, 900, 40, 50, 50, 65000, 900, 50, 20000}},
        {"an open book", calmPet,
         [](PetRig& r) {
             r.pet.MBSprite1.setCurrentStrip(Pose::reading);
             r.pet.MBSprite1.setCurrentframe(3);
             r.pet.mayRead = true;
         },
         {800, 2700, 30, 25, 40, 50, 900, 50, 20000}},
        {"away on a trip", calmPet, [](PetRig& r) { r.pet.awayOnTrip = true; },
         {800, 2700, 25, 40, 50, 40, 50, 20000}},
        {"a bite of a meal", calmPet,
         [](PetRig& r) {
             r.pet.MBSprite1.setCurrentStrip(Pose::handToMouth);
             r.pet.MBSprite1.setCurrentframe(2);
         },
         {800, 2700, 25, 40, 50, 900, 50, 50, 20000}},
        {"a header", calmPet,
         [](PetRig& r) {
             r.pet.MBSprite1.setCurrentStrip(Pose::header);
             r.pet.MBSprite1.setCurrentframe(2);
         },
         {800, 2700, 25, 40, 50, 900, 3, 50, 20000}},
        {"parliamentary mode", calmPet + "loader=1\nparl=1\n", [](PetRig&) {},
         {500, 800, 2700, 25, 40, 50, 900, 50, 20000}},
        {"a news briefing", calmPet + "loader=1\nnewsb=1\n" + oneStatementPerArea(),
         [](PetRig&) {},
         {800, 2700, 25, 40, 50, 900, 50, 6, 20000, 1, 2}},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.state);
        PetRig rig;
        // Set before the row's own arrangement, so that the night row can still move the clock to
        // 22:00.
        rig.clock.set(10, 0);  // early in the hour, so a news briefing stays
        startPet(rig, c.settings);
        c.arrange(rig);
        const TickScript script = TickScript::quiet(rig.pet, rig.clock.time);
        EXPECT_EQ(script.bounds(), c.bounds);
        script.queueOn(rig.random);
        rig.pet.anim();
        // Catches a tick that stops early or skips a draw, which would leave answers in the queue.
        EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " draws never made";
        EXPECT_EQ(rig.host.quits, 0);
    }
}

// --- statement request and veto odds ----------------------------------------------------------

struct RequestCase {
    // A roll of -1 means the draw is not made in that row and nothing is scripted for it. A
    // request is the area roll plus one, since 0 stands for no request: area roll 3 gives request
    // 4.
    const char* what;
    int32_t popular, health;
    bool news;
    int32_t statementRoll;   // Random(50)
    int32_t areaRoll;        // Random(6) after a statement roll of 1
    int32_t newsAreaRoll;    // Random(6) of a news briefing
    int32_t unpopularRoll;   // Random(40), drawn only below -20
    int32_t unpopularArea;   // Random(6) after an unpopular roll of 1
    // The odds are 2 unless health is below 20 or popularity below -20, which make them 0. The
    // rows at 19 and 20, and at -21 and -20, hold both edges.
    int32_t request, vetoOdds;
};

TEST(LifeTickStatements, RequestAndVetoOddsFollowTheirRollsInOrder)
{
    // In the last row the ordinary roll asks for area 1, request 2, and the briefing's later roll
    // of 4 replaces it with request 5. In the row before, the unpopular roll misses, so the
    // earlier request 1 stands.
    const RequestCase cases[] = {
        {"no roll, no request", 0, 100, false, 0, -1, -1, -1, -1, 0, 2},
        {"a roll of 2 is no request", 0, 100, false, 2, -1, -1, -1, -1, 0, 2},
        {"a roll of 1 asks for an area", 0, 100, false, 1, 3, -1, -1, -1, 4, 2},
        {"sick: no veto", 0, 19, false, 0, -1, -1, -1, -1, 0, 0},
        {"health 20 and popularity -20 keep the veto", -20, 20, false, 0, -1, -1, -1, -1, 0, 2},
        {"hated: no veto, and a roll of its own", -21, 100, false, 0, -1, -1, 1, 5, 6, 0},
        {"hated, roll missed", -21, 100, false, 1, 0, -1, 2, -1, 1, 0},
        {"a news briefing asks on every tick, last roll wins", 0, 100, true, 1, 1, 4, -1, -1, 5, 2},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        PetRig rig;
        startPet(rig, calmPet + (c.news ? "loader=1\nnewsb=1\n" : "") + oneStatementPerArea());
        // Set directly after the start and before the script is built: the roll of 40 exists only
        // below -20, so the script must know the popularity before that roll can be given an
        // answer.
        rig.pet.popular = c.popular;
        rig.pet.health = c.health;
        TickScript script = TickScript::quiet(rig.pet, rig.clock.time);
        script.answer("statement", c.statementRoll);
        // A statement roll of 1 brings an extra draw right behind it, so it is inserted at that
        // place and not added at the end.
        if (c.areaRoll >= 0)
            script.after("statement", "statement area", 6, c.areaRoll);
        if (c.news)
            script.answer("news statement", c.newsAreaRoll);
        if (c.unpopularRoll >= 0)
            script.answer("unpopular statement", c.unpopularRoll);
        if (c.unpopularArea >= 0)
            script.after("unpopular statement", "unpopular area", 6, c.unpopularArea);
        // A briefing's quiet script already holds these two draws, because it makes a request on
        // every tick; adding them again would leave two answers unused. With odds of 0 the veto is
        // still drawn, with a bound of 0.
        if (c.request != 0 && !c.news) {
            // The generator draws its candidate and the veto.
            script.then("statement pick", 1, 0).then("veto", static_cast<uint32_t>(c.vetoOdds), 0);
        }
        if (c.popular < -30)
            script.then("lament", 20000, 0);
        script.queueOn(rig.random);
        rig.pet.anim();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.pet.statementRequest, c.request);
        EXPECT_EQ(rig.pet.vetoOdds, c.vetoOdds);
    }
}

// --- the launcher's modes ------------------------------------------------------------------------

class LauncherModes : public ::testing::Test {
protected:
    // The clock moves 300 ms after the tick, so the first tick reads exactly the time the test
    // set.
    void tick() { quietTick(rig); rig.clock.advance(300); }
    PetRig rig;
};

TEST_F(LauncherModes, NewsBriefingStaysThroughMinuteTwoAndEndsOnTheFirstTickAfter)
{
    rig.clock.set(10, 2, 30);
    startPet(rig, calmPet + "loader=1\nnewsb=1\n" + oneStatementPerArea());
    // 10:02:30 to 10:03:00 inclusive: the tick that reads 10:03:00 still
    // judges by the minute of the tick before.
    for (int i = 0; i <= 100; ++i) {
        // Tick i reads 10:02:30 plus i times 0.3 seconds, so i = 100 is the tick at 10:03:00 and
        // the last one that must not quit.
        tick();
        ASSERT_EQ(rig.host.quits, 0) << "ended at tick " << i;
    }
    EXPECT_EQ(savedValue(rig, "running"), "1");

    // Differs from the 0 in the settings, so finding 7 in the file proves that the ending saved
    // the current state.
    rig.pet.popular = 7;
    // Forgets what earlier ticks reported, so a value afterwards can only come from the tick that
    // ends the run.
    rig.host.stayOnTop.reset();
    tick();  // 10:03:00.300
    EXPECT_EQ(rig.host.quits, 1);
    EXPECT_EQ(savedValue(rig, "running"), "0");
    EXPECT_EQ(savedValue(rig, "popular"), "7");
    EXPECT_TRUE(rig.host.stayOnTop.has_value()) << "the rest of the tick was skipped";
}

TEST_F(LauncherModes, EndOfRunSavesAndQuitsOnceWhileTheRestOfTheTickRuns)
{
    startPet(rig, calmPet + "loader=1\nparl=1\n");
    rig.pet.popular = 12;
    // Ticked so that the last check expects true; an empty record also fails that comparison, so
    // it covers both a skipped step and a wrong value.
    rig.pet.setFrnt(true);
    // The ending roll comes first; every later draw of the tick must still be made.
    TickScript::quiet(rig.pet, rig.clock.time).answer("parliament end", 0).queueOn(rig.random);
    rig.pet.anim();
    EXPECT_TRUE(rig.random.done()) << "the tick stopped after the end";
    EXPECT_EQ(rig.host.quits, 1);
    EXPECT_EQ(savedValue(rig, "popular"), "12");
    EXPECT_EQ(savedValue(rig, "running"), "0");
    EXPECT_EQ(rig.host.stayOnTop, true) << "the window-on-top step was skipped";
}

TEST_F(LauncherModes, ParliamentaryModeEndsOnlyOnARollOfZero)
{
    startPet(rig, calmPet + "loader=1\nparl=1\n");
    // The neighbour of zero, the highest value Random(500) can give and an ordinary one: none may
    // end the run. Each tick needs a fresh script, as its answers are used up.
    for (int roll : {1, 499, 2}) {
        TickScript::quiet(rig.pet, rig.clock.time).answer("parliament end", roll).queueOn(rig.random);
        rig.pet.anim();
    }
    EXPECT_EQ(rig.host.quits, 0);
    TickScript::quiet(rig.pet, rig.clock.time).answer("parliament end", 0).queueOn(rig.random);
    rig.pet.anim();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.host.quits, 1);
    EXPECT_EQ(savedValue(rig, "running"), "0");
}

TEST_F(LauncherModes, WithoutTheLauncherNoModeEndsTheRunOrBlacksOut)
{
    // Minute 58 is well past minute 2, so a briefing rule wrongly in force would end the run
    // within these ticks.
    rig.clock.set(10, 58);
    // The launcher's modes are all on, but "loader" says the launcher did not start the pet;
    // no Random(500) may be drawn, which the script would catch.
    startPet(rig, calmPet + "loader=0\nparl=1\nnewsb=1\nscsav=1\n");
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(rig.host.quits, 0);
    EXPECT_FALSE(rig.host.backdropShown);
    EXPECT_EQ(rig.host.fronts, 0);
    EXPECT_EQ(savedValue(rig, "running"), "1");
}

TEST_F(LauncherModes, ScreenSaverModeBlacksOutOnceOnTheFirstTick)
{
    startPet(rig, calmPet + "loader=1\nscsav=1\n");
    EXPECT_TRUE(rig.pet.backdropPending);
    tick();
    EXPECT_TRUE(rig.host.backdropShown);
    // The count stays at 1 through the two later ticks, because the first tick clears the pending
    // flag that the start had set.
    EXPECT_EQ(rig.host.fronts, 1);
    EXPECT_FALSE(rig.pet.backdropPending);
    tick();
    tick();
    EXPECT_EQ(rig.host.fronts, 1);
    EXPECT_EQ(rig.host.quits, 0);
}

// Every mode is ticked and "loader" is set; what the pet does depends on why
// the launcher said it started him. Told nothing, he follows every rule, as a
// pet started by another screen saver or with "loader" set by hand does.
TEST_F(LauncherModes, APetToldWhyItWasStartedFollowsThatReasonsRuleOnly)
{
    using launcher::Reason;
    struct Case {
        Reason told;
        bool backdrop, briefing, parliament;
    };
    const Case cases[] = {
        {Reason::Login, false, false, false},
        {Reason::News, false, true, false},
        {Reason::Parliament, false, false, true},
        {Reason::Idle, true, false, false},
        {Reason::None, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(launcher::describe(c.told));
        PetRig one;
        one.clock.set(10, 2, 30);
        // Told before the start, so the reason is in place when settings with every mode ticked
        // are loaded.
        one.pet.setStartedBy(c.told);
        startPet(one, calmPet + "loader=1\nscsav=1\nnewsb=1\nparl=1\n" + oneStatementPerArea());
        const launcher::LauncherRules expected{c.backdrop, c.briefing, c.parliament};
        EXPECT_EQ(one.pet.launcherRules(), expected);

        // The first tick: the backdrop, the parliamentary roll, a briefing's statement.
        const TickScript first = TickScript::quiet(one.pet, one.clock.time);
        const auto& bounds = first.bounds();
        // The parliamentary roll is the first draw of a tick, so the front bound alone tells
        // whether that rule is in force. The empty check keeps front() valid.
        EXPECT_EQ(!bounds.empty() && bounds.front() == 500, c.parliament);
        first.queueOn(one.random);
        one.pet.anim();
        EXPECT_TRUE(one.random.done());
        EXPECT_EQ(one.host.backdropShown, c.backdrop);
        // Only a briefing requests a statement on a quiet tick, and its request is never 0, being
        // the area roll plus one.
        EXPECT_EQ(one.pet.statementRequest != 0, c.briefing);

        // Past minute 2 of the hour only a briefing pet leaves.
        for (int i = 0; i < 110 && one.host.quits == 0; ++i) {
            one.clock.advance(300);
            quietTick(one);
        }
        EXPECT_EQ(one.host.quits, c.briefing ? 1 : 0);
        EXPECT_EQ(one.host.backdropShown, c.backdrop) << "the backdrop stays as it was";
    }
}

// After a visit to the help window the backdrop goes, whatever the pet was told.
TEST_F(LauncherModes, TheHelpWindowTakesTheBackdropAwayFromAnIdlePet)
{
    rig.pet.setStartedBy(launcher::Reason::Idle);
    startPet(rig, calmPet + "loader=1\nscsav=1\n");
    tick();
    ASSERT_TRUE(rig.host.backdropShown);
    rig.pet.helpy();
    EXPECT_FALSE(rig.host.backdropShown);
    // One more tick shows that the life tick does not bring the backdrop back once the help window
    // has removed it.
    tick();
    EXPECT_FALSE(rig.host.backdropShown);
}

// --- music box, clock, stay on top, popularity cap -------------------------------------------------

TEST(LifeTick, SoundsOffUnticksAHandTickedMusicBoxWithoutTouchingThePlayer)
{
    PetRig rig;
    startPet(rig, calmPet);
    rig.pet.setMusicBox(true);
    quietTick(rig);
    EXPECT_FALSE(rig.pet.musicBox());
    // Counts how often the window was told to clear the box. It must not rise on the second tick,
    // when the box is already clear.
    EXPECT_EQ(rig.host.musicUnticks, 1);
    quietTick(rig);
    EXPECT_EQ(rig.host.musicUnticks, 1) << "an unticked box is left alone";
    EXPECT_TRUE(rig.music.log.empty());
    EXPECT_TRUE(rig.effects.log.empty());
}

TEST(LifeTick, SoundsOnLeavesTheMusicBoxTicked)
{
    PetRig rig;
    startPet(rig, "[pimbo1]\nhealth=100\npopular=0\nhunger=50\nsounds=1\n");
    rig.pet.setMusicBox(true);
    // Taken after the box is ticked, so whatever ticking it sent to the player is left out and
    // only additions by the tick itself would show.
    const auto playerLog = rig.music.log;
    quietTick(rig);
    EXPECT_TRUE(rig.pet.musicBox());
    EXPECT_EQ(rig.host.musicUnticks, 0);
    EXPECT_EQ(rig.music.log, playerLog);
}

TEST(LifeTick, StayOnTopFollowsTheFrontBoxOnEveryTick)
{
    PetRig rig;
    startPet(rig, calmPet);
    // Holds each state for a second tick as well as changing it, so a tick that reported only
    // changes would fail.
    for (bool ticked : {true, true, false, false, true}) {
        rig.pet.setFrnt(ticked);
        // Cleared each round so that the value found was set by this tick and not left over from
        // the previous one.
        rig.host.stayOnTop.reset();
        quietTick(rig);
        ASSERT_TRUE(rig.host.stayOnTop.has_value());
        EXPECT_EQ(*rig.host.stayOnTop, ticked);
    }
}

TEST(LifeTick, ClockIsReadAndDecodedOnEveryTick)
{
    PetRig rig;
    startPet(rig, calmPet);
    // The fields all differ from one another, so two swapped in decoding would be noticed. The
    // script is built from the same time because the late hour changes which draws are made.
    rig.clock.time = DateTime{2027, 12, 31, 23, 59, 58, 700};
    TickScript::quiet(rig.pet, rig.clock.time).queueOn(rig.random);
    rig.pet.anim();
    EXPECT_EQ(rig.pet.year, 2027);
    EXPECT_EQ(rig.pet.month, 12);
    EXPECT_EQ(rig.pet.day, 31);
    EXPECT_EQ(rig.pet.hour, 23);
    EXPECT_EQ(rig.pet.minute, 59);
    EXPECT_EQ(rig.pet.second, 58);
    EXPECT_EQ(rig.pet.msec, 700);
    EXPECT_EQ(rig.pet.nowStamp.year, 2027);
}

TEST(LifeTick, PopularityIsCappedAt50AfterTheFirstTickWithNoLowerBound)
{
    // 75 and 51 come down to 50, 50 stays, and -45 passes unchanged because only the upper side is
    // limited.
    const std::pair<int32_t, int32_t> cases[] = {{75, 50}, {51, 50}, {50, 50}, {-45, -45}};
    for (const auto& [saved, after] : cases) {
        SCOPED_TRACE(saved);
        PetRig rig;
        startPet(rig, "[pimbo1]\nhealth=100\nhunger=50\npopular=" + std::to_string(saved) + "\n");
        // Loading keeps the saved number as it is, even 75; the cap is applied by the tick.
        EXPECT_EQ(rig.pet.popular, saved);
        quietTick(rig);
        EXPECT_EQ(rig.pet.popular, after);
    }
}

} // namespace
} // namespace pm::test
