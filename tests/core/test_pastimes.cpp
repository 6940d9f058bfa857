// The pet's own pastimes in the life tick: one reading remark per visit to the
// reading pose, sleep and dreams late in the evening, and trips that end with
// a remark about the place or person just visited.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::test {
namespace {

// Put into voiceLine before a tick to show that the tick left the line alone.
constexpr const char* earlierLine = "Earlier line, not yet replaced";

// --- reading ---------------------------------------------------------------------------

struct ReadingCase {
    const char* name;
    int16_t frame;
    int16_t hold;
    // Quiet ticks to run first; the reading roll must come on the tick after them.
    int ticksBeforeTheRoll;
};

// Two conditions must both hold, and the later one decides. In the third case the book opens after
// two ticks, frame 1 to 2 to 3, but the hold of 5 needs five ticks to reach 0, so the roll waits
// for five.
TEST(Reading, TheRollWaitsForTheHoldToRunOutAndTheBookToOpen)
{
    const ReadingCase cases[] = {
        {"book open, no hold", 3, 0, 0},
        {"book shut, no hold", 1, 0, 2},
        {"book open after two ticks, held for five", 1, 5, 5},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        rig.pet.hunger = 50;
        setPose(rig, Pose::reading, c.frame);
        rig.pet.poseHold = c.hold;
        rig.pet.mayRead = true;
        for (int tick = 0; tick < c.ticksBeforeTheRoll; ++tick) {
            // The script is built from the pet's present state, so it has to be made afresh before
            // each tick.
            const TickScript quiet = tickOf(rig);
            EXPECT_FALSE(quiet.has("reading"));
            run(rig, quiet);  // a roll of 30 here would be drawn out of turn
        }
        // Checked with ASSERT because the script below is meaningless unless the book is open and
        // the hold has run out.
        ASSERT_EQ(rig.pet.MBSprite1.Currentframe(), 3);
        ASSERT_EQ(rig.pet.poseHold, 0);
        // Each after() names the draw it follows, then the new draw, its bound and its answer.
        // Here 7 out of 34 picks the reading matter and 11 out of 17 picks the wording of the
        // remark, so the expected sentence is fixed by these two numbers.
        run(rig, tickOf(rig)
                     .answer("reading", 1)
                     .after("reading", "reading matter", 34, 7)
                     .after("reading matter", "remark", 17, 11));
        EXPECT_EQ(rig.pet.thoughtTopic, lines::readingMatter[7]);
        EXPECT_EQ(rig.pet.voiceLine,
                  "Pimbo devours " + std::string(lines::readingMatter[7]) + " with mounting excitement");
        EXPECT_TRUE(rig.pet.readingLineShown);
        // The remark uses up the permission, which is what limits a visit to one remark.
        EXPECT_FALSE(rig.pet.mayRead);
    }
}

TEST(Reading, OneRemarkPerVisitAndTheRemarkGoesWhenThePoseChanges)
{
    PetRig rig;
    rig.pet.hunger = 50;
    setPose(rig, Pose::reading, 3);
    rig.pet.mayRead = true;
    run(rig, tickOf(rig)
                 .answer("reading", 1)
                 .after("reading", "reading matter", 34, 0)
                 .after("reading matter", "remark", 17, 13));
    EXPECT_EQ(rig.pet.voiceLine,
              "Pimbo reads " + std::string(lines::readingMatter[0]) + " with concern");

    // Still reading: no second roll is made.
    const TickScript stillReading = tickOf(rig);
    // The pose, frame and hold would still allow a roll; the spent mayRead is what prevents it.
    EXPECT_FALSE(stillReading.has("reading"));
    run(rig, stillReading);
    EXPECT_TRUE(rig.pet.readingLineShown);

    // The message tick moves him on; the remark is wiped at the next tick.
    setPose(rig, Pose::hitReel, 1);
    // readingLineShown marks the voice line as a reading remark. The first tick outside the
    // reading pose wipes the line and lowers the flag together.
    quietTick(rig);
    EXPECT_EQ(rig.pet.voiceLine, "");
    EXPECT_FALSE(rig.pet.readingLineShown);

    // A later line is left alone.
    rig.pet.voiceLine = earlierLine;
    // With the flag down, the tick has no claim on the line, though the pet is still out of the
    // reading pose.
    quietTick(rig);
    EXPECT_EQ(rig.pet.voiceLine, earlierLine);
}

// The life tick only takes mayRead away. One tick spent sitting down clears it, and going back to
// an open book doesn't restore it, so no roll follows.
TEST(Reading, ALapsedLicenceToReadIsNotRenewedByTheLifeTick)
{
    PetRig rig;
    rig.pet.hunger = 50;
    setPose(rig, Pose::sitDown, 3);
    rig.pet.mayRead = true;
    quietTick(rig);  // out of the reading pose: the licence lapses
    EXPECT_FALSE(rig.pet.mayRead);
    setPose(rig, Pose::reading, 3);
    const TickScript back = tickOf(rig);
    EXPECT_FALSE(back.has("reading"));
    run(rig, back);
}

// --- sleep and dreams -------------------------------------------------------------------

struct SleepCase {
    uint16_t hour, minute;
    // Whether the tick makes a sleep roll at this time of day.
    bool rolls;
};

TEST(Sleep, OnlyFrom22HundredThePetMayLieDownForThirtyTicks)
{
    // The rows sit on both sides of each limit: 21:59 is too early, 22:00 and 23:59 roll, and 0:00
    // is already outside, so the time for sleep ends at midnight.
    const SleepCase cases[] = {{21, 59, false}, {22, 0, true}, {23, 59, true}, {0, 0, false}};
    for (const SleepCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        PetRig rig;
        rig.pet.hunger = 50;
        rig.pet.voiceLine = earlierLine;
        setPose(rig, Pose::hitReel, 1);
        rig.clock.set(c.hour, c.minute);
        TickScript tick = tickOf(rig);
        ASSERT_EQ(tick.has("sleep"), c.rolls);
        if (c.rolls)
            tick.answer("sleep", 1)
                .after("sleep", "sleep line", 16, 4)
                .after("sleep line", "dream", 5, 1);
        run(rig, tick);
        if (c.rolls) {
            EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::collapse);
            // The hold is set to 30 and lowered once in the same tick, which leaves 29.
            EXPECT_EQ(rig.pet.poseHold, 29);
            EXPECT_EQ(rig.pet.voiceLine, lines::sleepLines[4]);
        } else {
            EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::hitReel);
            EXPECT_EQ(rig.pet.voiceLine, earlierLine);
        }
    }
}

TEST(Sleep, ADreamReplacesTheSleepLineAndFillsTheThought)
{
    PetRig rig;
    rig.pet.hunger = 50;
    setPose(rig, Pose::hitReel, 1);
    rig.clock.set(23, 15);
    run(rig, tickOf(rig)
                 .answer("sleep", 1)
                 .after("sleep", "sleep line", 16, 15)
                 .after("sleep line", "dream", 5, 0)
                 .after("dream", "dream subject", 15, 14)
                 .after("dream subject", "dream opening", 4, 3));
    EXPECT_EQ(rig.pet.thoughtTopic, lines::dreamSubjects[14]);
    EXPECT_EQ(rig.pet.voiceLine,
              std::string(lines::dreamOpenings[3]) + std::string(lines::dreamSubjects[14]));
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::collapse);
}

TEST(Sleep, AMissedRollAtNightChangesNothing)
{
    PetRig rig;
    rig.pet.hunger = 50;
    rig.pet.voiceLine = earlierLine;
    setPose(rig, Pose::hitReel, 1);
    rig.clock.set(22, 30);
    // The roll is made, as 22:30 is late enough, but 0 is a miss, so no further draws follow.
    run(rig, tickOf(rig).answer("sleep", 0));
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::hitReel);
    EXPECT_EQ(rig.pet.voiceLine, earlierLine);
}

// --- trips -----------------------------------------------------------------------------

TEST(Trips, TheReturnLineNamesTheTripsOwnDestination)
{
    // Each of these return lines has a place for the destination, as the last check in the loop
    // confirms.
    for (int32_t returnPick : {2, 5, 6, 11}) {
        SCOPED_TRACE("return line " + std::to_string(returnPick));
        PetRig rig;
        rig.pet.hunger = 50;
        // Asleep: the trip overrides the lying pose.
        setPose(rig, Pose::collapse, 3);
        // A hold suppresses the reading and sleep rolls but not the trip roll.
        rig.pet.poseHold = 20;
        // For a trip 0 is the hit. The last draw, "away", already asks whether he comes home in
        // this same tick; the 1 keeps him away.
        run(rig, tickOf(rig)
                     .answer("trip", 0)
                     .after("trip", "destination", 21, 9)
                     .after("destination", "departure", 13, 4)
                     .after("departure", "away", 40, 1));
        const std::string destination(lines::destinations[9]);
        EXPECT_TRUE(rig.pet.awayOnTrip);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::walkRight);
        EXPECT_EQ(rig.pet.tripDestination, destination);
        EXPECT_EQ(rig.pet.voiceLine, lines::compose(lines::departureLines[4], destination));

        // The message tick puts a thought of its own into the shared buffer.
        rig.pet.thoughtTopic = "a leaked memo from the Chief Whip";
        // Any answer but a hit keeps him away and walking right; the next tick's 0 brings him
        // home.
        run(rig, tickOf(rig).answer("trip return", 39));
        EXPECT_TRUE(rig.pet.awayOnTrip);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::walkRight);

        run(rig, tickOf(rig)
                     .answer("trip return", 0)
                     .after("trip return", "return line", 12, returnPick));
        EXPECT_FALSE(rig.pet.awayOnTrip);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::walkLeft);
        EXPECT_EQ(rig.pet.voiceLine, lines::compose(lines::returnLines[returnPick], destination));
        // The comparison above would also pass for a line that has no place for the destination,
        // so its presence is checked separately.
        EXPECT_NE(rig.pet.voiceLine.str().find(destination), std::string::npos);
    }
}

TEST(Trips, ATripCanEndInTheTickItBegan)
{
    PetRig rig;
    rig.pet.hunger = 50;
    setPose(rig, Pose::hitReel, 1);
    // The "away" draw of 0 ends the trip at once, so the return line is drawn straight after it.
    // Walking left and the return line replace the pose and departure line set moments earlier in
    // the same tick.
    run(rig, tickOf(rig)
                 .answer("trip", 0)
                 .after("trip", "destination", 21, 0)
                 .after("destination", "departure", 13, 0)
                 .after("departure", "away", 40, 0)
                 .after("away", "return line", 12, 0));
    EXPECT_FALSE(rig.pet.awayOnTrip);
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::walkLeft);
    EXPECT_EQ(rig.pet.voiceLine, lines::compose(lines::returnLines[0], ""));
}

} // namespace
} // namespace pm::test
