// Hunger, health and eating in the life tick: the slow drifts and their
// clamps, the starvation notice, the hunger complaint and the resting pose
// after it, and the bites an eating pose takes until the meal ends.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::test {
namespace {

// The tests put this line in voiceLine before a tick, so finding it there afterwards means that
// the tick said nothing new.
constexpr const char* earlierLine = "Earlier line, not yet replaced";

// Starts a case from a known state: the marker line as the last thing said, and hitReel at frame
// 1. Cases that need another pose set it after this call, which would otherwise overwrite it.
void restingPet(PetRig& rig)
{
    rig.pet.voiceLine = earlierLine;
    rig.pet.MBSprite1.setCurrentStrip(Pose::hitReel);
    rig.pet.MBSprite1.setCurrentframe(1);
}

// --- drift --------------------------------------------------------------------------

struct DriftCase {
    int32_t hunger;
    int32_t hungerRoll;  // 1 makes the pet hungrier by one
    int32_t healthRoll;  // 1 makes health drift
    // Health before the tick; healthAfter is read once both drifts and the clamps are done.
    int32_t health;
    int32_t hungerAfter;
    int32_t healthAfter;
};

// The health step depends on the hunger left by the hunger drift: +5 below 50, then one less for
// every 5 points of hunger, through 0 at 70, down to -5 at 95 and above. So hunger 55 takes health
// from 50 to 53, and hunger 49 with a hunger roll of 1 becomes 50 and adds 4, not 5. Clamping
// comes last: health 98 plus 5 ends at 100.
TEST(BodyDrift, HealthMovesByTheHungerBandAndBothAreClamped)
{
    // INT32_MAX plus one wraps to the lowest 32-bit value, which the lower clamp then turns into
    // hunger 0.
    const DriftCase cases[] = {
        {0, 0, 1, 50, 0, 55},     {49, 0, 1, 50, 49, 55},  {50, 0, 1, 50, 50, 54},
        {55, 0, 1, 50, 55, 53},   {60, 0, 1, 50, 60, 52},  {65, 0, 1, 50, 65, 51},
        {70, 0, 1, 50, 70, 50},   {75, 0, 1, 50, 75, 49},  {80, 0, 1, 50, 80, 48},
        {85, 0, 1, 50, 85, 47},   {90, 0, 1, 50, 90, 46},  {95, 0, 1, 50, 95, 45},
        {100, 0, 1, 50, 100, 45},
        // the hunger drift comes first, so the health drift sees the new hunger
        {49, 1, 1, 50, 50, 54},
        // hunger 101 drifts health as above 90, then is cut back to 100
        {100, 1, 1, 50, 100, 45},
        {-1, 0, 0, 50, 0, 50},    // the first run's hunger becomes 0
        {30, 0, 1, 98, 30, 100},  // health never ends a tick above 100
        {30, 0, 0, 120, 30, 100},
        // hand-edited extremes wrap around at 32 bits instead of overflowing
        {INT32_MAX, 1, 0, 50, 0, 50},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE("hunger " + std::to_string(c.hunger) + ", rolls " + std::to_string(c.hungerRoll)
                     + "/" + std::to_string(c.healthRoll));
        PetRig rig;
        restingPet(rig);
        rig.pet.hunger = c.hunger;
        rig.pet.health = c.health;
        // The script is built after hunger and health are set, and only the two drift rolls are
        // given answers here.
        run(rig, tickOf(rig).answer("hunger drift", c.hungerRoll).answer("health drift", c.healthRoll));
        EXPECT_EQ(rig.pet.hunger, c.hungerAfter);
        EXPECT_EQ(rig.pet.health, c.healthAfter);
        EXPECT_FALSE(rig.pet.dead);
        // Drift alone is silent, even in the rows where hunger ends high.
        EXPECT_EQ(rig.pet.voiceLine, earlierLine);
    }
}

// The pet dies in step 6; lying flat at once, it is asked about in the same
// tick, with the line of that moment as its death notice.
struct StarvationCase {
    const char* name;
    int32_t hunger;
    // Must still be below 0 after the drift, or there is no death to ask about: -6 plus the 5 that
    // low hunger gives leaves -1, and the case without a drift starts at -1.
    int32_t health;
    Draws drift;  // the two drift rolls and whatever they bring in
    std::string notice;
};

// The death notice is whatever voiceLine holds when the pet dies. Only a health drift at hunger 0
// draws the extra {5, 3} and puts the starvation line there; at hunger 1, or without a drift, the
// earlier line becomes the notice.
TEST(BodyDrift, StarvationNoticeOnlyOnAHealthDriftOfAStarvedPet)
{
    const StarvationCase cases[] = {
        {"drift with hunger 0", 0, -6, {{800, 0}, {2700, 1}, {5, 3}}, "Pimbo Ploxby needs regular food"},
        {"drift with hunger 1", 1, -6, {{800, 0}, {2700, 1}}, earlierLine},
        {"no drift", 0, -1, {{800, 0}, {2700, 0}}, earlierLine},
    };
    for (const StarvationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        restingPet(rig);
        rig.pet.hunger = c.hunger;
        rig.pet.health = c.health;
        // Draws are answered in the order they are scripted, so the drift rolls have to go in
        // before those of the later steps.
        script(rig.random, c.drift);
        script(rig.random, {{25, 1}, {40, 0}, {50, 0}, {900, 1}});  // up to the trip roll
        script(rig.random, {{50, 0}, {20000, 0}});                  // after the question
        bool deadWhenAsked = false;
        // The flag is read inside the callback because the tick runs on after the answer and makes
        // two more draws; a look at dead afterwards would not show its value at the moment of the
        // question.
        rig.host.onQuestion = [&] {
            deadWhenAsked = rig.pet.dead;
            return true;
        };
        rig.pet.anim();
        // A scripted draw left over would mean that a step was skipped, such as the pick of the
        // starvation line.
        EXPECT_TRUE(rig.random.done());
        ASSERT_EQ(rig.host.questions.size(), 1u);
        EXPECT_TRUE(deadWhenAsked);
        EXPECT_EQ(rig.pet.deathNotice, c.notice);
    }
}

// --- the hunger complaint -----------------------------------------------------------------

struct ComplaintCase {
    const char* name;
    Pose pose;
    int32_t hunger;
    int32_t health;
    int32_t popular;
    Draws draws;  // after the complaint roll of 1
    // Decides which outcome is checked: waving with the hunger remembered and a hold running, or
    // the pose kept and nothing pending.
    bool complains;
    std::string line;
};

// Neighbouring rows differ by one value to pin each limit. With a worry roll of 5, hunger 85 draws
// no {7, n} but 86 does; with a plea roll of 6, health 15 brings the starvation plea and 16 does
// not. The hate line needs popularity below -10 and a last roll of 0, and it replaces the line
// picked first.
TEST(HungerComplaint, LaterLinesReplaceEarlierOnesAndThePetBegs)
{
    const ComplaintCase cases[] = {
        {"a plain complaint", Pose::hitReel, 85, 100, 0, {{10, 0}, {20, 5}, {20, 19}, {10, 0}}, true,
         "Hey!  I`m hungry"},
        {"hunger above the worry roll", Pose::hitReel, 86, 100, 0,
         {{10, 0}, {20, 5}, {7, 0}, {20, 19}, {10, 0}}, true,
         "Lack of food is beginning to affect my health"},
        {"health below the plea roll", Pose::hitReel, 86, 15, 0,
         {{10, 0}, {20, 5}, {7, 1}, {20, 6}, {5, 0}, {10, 1}}, true,
         "if I don`t get some food soon, I`m going to die of starvation!"},
        {"health equal to the plea roll", Pose::hitReel, 86, 16, 0,
         {{10, 0}, {20, 5}, {7, 1}, {20, 6}, {10, 1}}, true, "Please feed me.  I`m getting ill"},
        {"a hated pet", Pose::hitReel, 85, 100, -11, {{10, 2}, {20, 19}, {20, 19}, {10, 0}}, true,
         "You obviously hate me, but give me a chance!"},
        {"a hated pet, roll missed", Pose::hitReel, 85, 100, -11, {{10, 2}, {20, 19}, {20, 19}, {10, 1}}, true,
         "What`s for dinner?"},
        {"a pet at popularity -10", Pose::hitReel, 85, 100, -10, {{10, 2}, {20, 19}, {20, 19}, {10, 0}}, true,
         "What`s for dinner?"},
        {"hunger 80 is not hungry enough", Pose::hitReel, 80, 100, 0, {}, false, earlierLine},
        {"a pet eating with one hand", Pose::handToMouth, 95, 100, 0, {}, false, earlierLine},
        {"a pet eating with both hands", Pose::handsToMouth, 95, 100, 0, {}, false, earlierLine},
    };
    for (const ComplaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        restingPet(rig);
        rig.pet.MBSprite1.setCurrentStrip(c.pose);
        rig.pet.hunger = c.hunger;
        rig.pet.health = c.health;
        rig.pet.popular = c.popular;
        // 49 is the highest rest roll, yet it cannot settle a pet that has just complained: the
        // pending hunger is at least 85 in those rows. In the other rows the pet is not waving, so
        // the roll changes nothing.
        TickScript tick = tickOf(rig).answer("hunger complaint", 1).answer("complaint rest", 49);
        run(rig, insertAfter(tick, "hunger complaint", c.draws));
        EXPECT_EQ(rig.pet.voiceLine, c.line);
        if (c.complains) {
            EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::armsWave);
            EXPECT_EQ(rig.pet.complaintHunger, c.hunger);
            EXPECT_EQ(rig.pet.poseHold, 9);  // held 10 ticks, counted down once already
        } else {
            EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
            EXPECT_EQ(rig.pet.complaintHunger, 0);
        }
    }
}

// The complaint holds the pose for 10 ticks and its own tick uses one, so nine quiet ticks bring
// poseHold to 0. From then on only the rest roll could stop the waving, and its highest value, 49,
// never beats the pending 95.
TEST(HungerComplaint, AfterAComplaintThePetKeepsWavingOnceItsHoldRunsOut)
{
    PetRig rig;
    restingPet(rig);
    rig.pet.hunger = 95;
    TickScript complaint = tickOf(rig).answer("hunger complaint", 1);
    // The worry roll of 19 keeps the {7, n} draw out even at hunger 95, so the list has none.
    run(rig, insertAfter(complaint, "hunger complaint", {{10, 0}, {20, 19}, {20, 0}, {10, 1}}));
    ASSERT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::armsWave);

    for (int tick = 0; tick < 9; ++tick) {
        // Checked before each tick, so a hold that ran out early would be caught in the loop and
        // not only by the check for 0 after it.
        EXPECT_GT(rig.pet.poseHold, 0);
        quietTick(rig);  // held: no mood rolls are drawn
    }
    EXPECT_EQ(rig.pet.poseHold, 0);
    for (int tick = 0; tick < 5; ++tick)
        run(rig, tickOf(rig).answer("complaint rest", 49));  // the highest roll of all
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::armsWave);
    EXPECT_EQ(rig.pet.complaintHunger, 95);
}

struct RestCase {
    int32_t complaintHunger;
    Pose pose;
    int32_t roll;
    Pose poseAfter;
    int32_t complaintHungerAfter;
};

// A waving pet settles only when the roll is strictly above complaintHunger: with 30 pending, 31
// settles him and 30 does not. Settling also clears the pending hunger to 0.
TEST(HungerComplaint, RestingPoseFollowsWhenTheRollBeatsThePendingComplaint)
{
    const RestCase cases[] = {
        {0, Pose::armsWave, 1, Pose::hitReel, 0},   // no complaint pending: a waving pet settles at once
        {0, Pose::armsWave, 0, Pose::armsWave, 0},    // the roll must be above the pending hunger
        {30, Pose::armsWave, 31, Pose::hitReel, 0},
        {30, Pose::armsWave, 30, Pose::armsWave, 30},
        {0, Pose::pointing, 49, Pose::pointing, 0},   // only the begging pose settles
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE("pending " + std::to_string(c.complaintHunger) + ", " + poseName(c.pose) + ", roll "
                     + std::to_string(c.roll));
        PetRig rig;
        restingPet(rig);
        // Hunger 50 is too low for a new complaint, which would set the waving pose and
        // complaintHunger again in the same tick.
        rig.pet.hunger = 50;
        rig.pet.complaintHunger = c.complaintHunger;
        rig.pet.MBSprite1.setCurrentStrip(c.pose);
        // Starting at frame 2 makes the later check for frame 1 meaningful: settling has to reset
        // the frame as well as the pose.
        rig.pet.MBSprite1.setCurrentframe(2);
        run(rig, tickOf(rig).answer("complaint rest", c.roll));
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.poseAfter);
        if (c.poseAfter == Pose::hitReel) {
            EXPECT_EQ(rig.pet.MBSprite1.Currentframe(), 1);
        }
        EXPECT_EQ(rig.pet.complaintHunger, c.complaintHungerAfter);
    }
}

// --- eating bites ----------------------------------------------------------------------

void eatingPet(PetRig& rig, Pose pose)
{
    // Comes first because it sets the resting pose. At frame 3 of an eating pose the next tick
    // takes a bite, which is what the tests below count on.
    restingPet(rig);
    rig.pet.MBSprite1.setCurrentStrip(pose);
    rig.pet.MBSprite1.setCurrentframe(3);
}

// Each bite takes 10 off hunger, and the meal ends when what is left is below the end roll minus
// 15. A roll of 49 gives 34, so the sixth bite, leaving 35, goes on and the seventh, leaving 25,
// ends it.
TEST(EatingBites, FromHunger95TheMealEndsOnlyOnceHungerIsBelow35)
{
    PetRig rig;
    rig.dir.write("install/eat.pbx", "RIFF");
    rig.pet.sounds = true;
    eatingPet(rig, Pose::handToMouth);
    rig.pet.hunger = 95;

    std::vector<int32_t> hungerAfterBites;
    for (int bite = 0; bite < 7; ++bite) {
        // The highest end-of-meal roll (34 against hunger) on every bite.
        TickScript tick = tickOf(rig).answer("end of meal", 49);
        if (bite == 0)
            tick.answer("hunger complaint", 1);  // an eating pet does not complain
        run(rig, tick);
        hungerAfterBites.push_back(rig.pet.hunger);
        // poseRewind stays 0 through six bites and becomes 1 on the one that ends the meal, which
        // starts the playback to rewindTarget.
        EXPECT_EQ(rig.pet.poseRewind, bite == 6 ? 1 : 0) << "after bite " << bite + 1;
    }
    EXPECT_EQ(hungerAfterBites, (std::vector<int32_t>{85, 75, 65, 55, 45, 35, 25}));
    EXPECT_EQ(rig.pet.rewindTarget, Pose::hitReel);
    EXPECT_EQ(rig.pet.voiceLine, earlierLine);

    // What one bite leaves in the effects log; seven of these in a row must match the whole log,
    // so a missing or extra sound fails.
    std::vector<std::string> oneBite = {"open " + (rig.dir / "install" / "eat.pbx").string(),
                                        "play wait", "close"};
    std::vector<std::string> sevenBites;
    for (int bite = 0; bite < 7; ++bite)
        sevenBites.insert(sevenBites.end(), oneBite.begin(), oneBite.end());
    EXPECT_EQ(rig.effects.log, sevenBites);

    // The pose plays back, one frame a tick, without another bite, and rests.
    for (int tick = 0; tick < 3; ++tick)
        quietTick(rig);
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::hitReel);
    EXPECT_EQ(rig.pet.MBSprite1.Currentframe(), 1);
    // Hunger and the log stand still during the playback, so passing back through the eating
    // frames feeds nothing.
    EXPECT_EQ(rig.pet.hunger, 25);
    EXPECT_EQ(rig.effects.log.size(), sevenBites.size());
}

TEST(EatingBites, WithSoundsOffNothingIsNamedOrPlayed)
{
    PetRig rig;
    // The sound file exists, so the silence comes from the setting and not from a file that could
    // not be found.
    rig.dir.write("install/eat.pbx", "RIFF");
    eatingPet(rig, Pose::handsToMouth);
    rig.pet.hunger = 60;
    quietTick(rig);
    EXPECT_EQ(rig.pet.hunger, 50);
    EXPECT_TRUE(rig.pet.soundFile.empty());
    EXPECT_TRUE(rig.effects.log.empty());
}

struct BiteCase {
    const char* name;
    int32_t hunger;
    int32_t health;
    int32_t popular;
    int32_t drunkenness;
    // Compared with the hunger after the bite, less 15: at hunger 0 a roll of 15 goes on and 16
    // ends the meal.
    int32_t endRoll;
    Draws afterEndRoll;  // the comfort roll
    // The first entry answers the overeating roll and the rest follow it; an empty list leaves
    // that roll as the script has it.
    Draws warning;       // the overeating roll and the warning's pick
    int32_t hungerAfter;
    int32_t healthAfter;
    int16_t poseRewind;
    std::string line;
};

// Everything after the feeding works on the new hunger. Below 10 the bite costs 5 health, so 19
// becomes 9 and harms while 20 becomes 10 and does not. A sick pet gains 10 health only above 30:
// from 41 he recovers, from 40 he does not. The comfort roll needs hunger below 10 and popularity
// below -20; a 0 there keeps him eating though the end roll would have stopped him, and a 2 lets
// the meal end.
TEST(EatingBites, EachBiteFeedsHealsHarmsWarnsAndMayEndTheMeal)
{
    const BiteCase cases[] = {
        {"a plain bite", 60, 100, 0, 0, 0, {}, {}, 50, 100, 0, earlierLine},
        {"hunger stops at 0", 5, 100, 0, 0, 0, {}, {}, 0, 95, 0, earlierLine},
        {"a sick, hungry pet recovers", 41, 25, 0, 0, 0, {}, {}, 31, 35, 0, earlierLine},
        {"no recovery once hunger is 30", 40, 25, 0, 0, 0, {}, {}, 30, 25, 0, earlierLine},
        {"eating when full harms", 19, 60, 0, 0, 0, {}, {}, 9, 55, 0, earlierLine},
        {"overeating warning", 15, 20, -11, 0, 0, {}, {{3, 0}, {6, 5}}, 5, 15, 0,
         "Pimbo needs to stop overindulging"},
        {"overeating, roll missed", 15, 20, -11, 0, 0, {}, {{3, 1}}, 5, 15, 0, earlierLine},
        {"overeating drunk, warning 1", 15, 20, -11, 3, 0, {}, {{3, 0}, {6, 1}}, 5, 15, 0,
         "Pimbo`s drinking has become a threat to his health"},
        {"overeating drunk, warning 2", 15, 20, -11, 3, 0, {}, {{3, 0}, {6, 2}}, 5, 15, 0,
         "Pimbo is becoming chronically overweight"},
        {"overeating sober, warning 0", 15, 20, -11, 2, 0, {}, {{3, 0}, {6, 0}}, 5, 15, 0,
         "WARNING: PIMBO MAY BE EATING TO EXCESS!!"},
        {"the meal goes on at roll 15 and hunger 0", 5, 100, 0, 0, 15, {}, {}, 0, 95, 0, earlierLine},
        {"the meal ends at roll 16 and hunger 0", 5, 100, 0, 0, 16, {}, {}, 0, 95, 1, earlierLine},
        {"the meal ends at roll 49 and hunger 33", 43, 100, 0, 0, 49, {}, {}, 33, 100, 1, earlierLine},
        {"the meal goes on at roll 49 and hunger 34", 44, 100, 0, 0, 49, {}, {}, 34, 100, 0, earlierLine},
        {"an unpopular pet eats on", 5, 100, -21, 0, 49, {{3, 0}}, {}, 0, 95, 0, earlierLine},
        {"an unpopular pet stops", 5, 100, -21, 0, 49, {{3, 2}}, {}, 0, 95, 1, earlierLine},
        // The comfort roll is made whether or not the meal was about to end.
        {"comfort roll on a meal that goes on", 5, 100, -21, 0, 0, {{3, 1}}, {}, 0, 95, 0, earlierLine},
        {"no comfort roll at hunger 10", 20, 100, -21, 0, 49, {}, {}, 10, 100, 1, earlierLine},
        {"no comfort roll at popularity -20", 5, 100, -20, 0, 49, {}, {}, 0, 95, 1, earlierLine},
    };
    for (const BiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        eatingPet(rig, Pose::handsToMouth);
        rig.pet.hunger = c.hunger;
        rig.pet.health = c.health;
        rig.pet.popular = c.popular;
        rig.pet.drunkenness = c.drunkenness;
        rig.pet.poseHold = 3;  // keeps the mood rolls out of the way
        TickScript tick = tickOf(rig);
        if (!c.warning.empty()) {
            // Answering the roll makes sense only if this pet's tick has it, so the case stops
            // here when the script lacks it.
            ASSERT_TRUE(tick.has("overeating"));
            tick.answer("overeating", c.warning.front().second);
            // The first entry was used as the answer just above; inserting it again would script
            // one draw too many.
            insertAfter(tick, "overeating", Draws(c.warning.begin() + 1, c.warning.end()));
        }
        tick.answer("end of meal", c.endRoll);
        // The comfort roll comes directly after the end roll; for most rows the list is empty and
        // nothing is inserted.
        insertAfter(tick, "end of meal", c.afterEndRoll);
        run(rig, tick);
        EXPECT_EQ(rig.pet.hunger, c.hungerAfter);
        EXPECT_EQ(rig.pet.health, c.healthAfter);
        EXPECT_EQ(rig.pet.poseRewind, c.poseRewind);
        // rewindTarget is checked only when the meal ended, as no playback is started otherwise.
        if (c.poseRewind == 1) {
            EXPECT_EQ(rig.pet.rewindTarget, Pose::hitReel);
        }
        EXPECT_EQ(rig.pet.voiceLine, c.line);
    }
}

} // namespace
} // namespace pm::test
