// What drink does in the life tick: which rolls each level of drunkenness
// brings in, sobering up, drunken talk by mood, staggering (never into
// eating), the binge of a hated pet and passing out.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pm::test {
namespace {

// A marker put into voiceLine before the tick. If it is still there afterwards, the tick has left
// the pet's line alone.
constexpr const char* earlierLine = "Earlier line, not yet replaced";

// Sets up the state before a tick. Call it before tickOf, because the scripted rolls depend on the
// pet's state: the binge roll, for instance, is in the script only at some popularities.
void drunkPet(PetRig& rig, int32_t drunkenness, Pose pose = Pose::hitReel, int16_t frame = 1)
{
    rig.pet.hunger = 50;
    rig.pet.drunkenness = drunkenness;
    rig.pet.voiceLine = earlierLine;
    rig.pet.MBSprite1.setCurrentStrip(pose);
    rig.pet.MBSprite1.setCurrentframe(frame);
}

const std::vector<std::string> drinkRolls = {"sobering", "drunken talk", "staggering", "binge",
                                             "passing out"};

// The index into expected is the level itself, so level 0 expects none of these rolls and level 5
// expects four. No roll is answered here, so level and line must come out unchanged.
TEST(DrinkTick, LevelsOneAndTwoOnlySoberUpThreeTalksAndStaggersFivePassesOut)
{
    const std::vector<std::vector<std::string>> expected = {
        {},
        {"sobering"},
        {"sobering"},
        {"sobering", "drunken talk", "staggering"},
        {"sobering", "drunken talk", "staggering"},
        {"sobering", "drunken talk", "staggering", "passing out"},
    };
    for (int32_t level = 0; level <= 5; ++level) {
        SCOPED_TRACE("drunkenness " + std::to_string(level));
        PetRig rig;
        drunkPet(rig, level);
        const TickScript tick = tickOf(rig);
        std::vector<std::string> rolls;
        // Rolls that have nothing to do with drink are dropped but the order of the tick is kept,
        // so the comparison below checks the sequence of the drink rolls as well as their
        // presence.
        for (const std::string& name : tick.names())
            if (std::find(drinkRolls.begin(), drinkRolls.end(), name) != drinkRolls.end())
                rolls.push_back(name);
        EXPECT_EQ(rolls, expected[static_cast<std::size_t>(level)]);
        run(rig, tick);  // the pet draws exactly these rolls, no more
        EXPECT_EQ(rig.pet.drunkenness, level);
        EXPECT_EQ(rig.pet.voiceLine, earlierLine);
    }
}

struct SoberCase {
    int32_t pick;
    Pose pose;
    std::string line;
};

TEST(DrinkTick, SoberingUpLowersDrunkennessAndRollNineLaysThePetDown)
{
    // The line is picked with a draw out of 20. Picks 0 and 3 bring a line, 9 also changes the
    // pose, and 10 and 19, the two ends of the silent range, leave the old line while drunkenness
    // still falls from 1 to 0.
    const SoberCase cases[] = {
        {9, Pose::collapse, "If I can just lie down, I`ll be able to sleep it off"},
        {0, Pose::hitReel, "Pimbo is beginning to sober up"},
        {3, Pose::hitReel, std::string(lines::soberingLines[3])},
        {10, Pose::hitReel, earlierLine},
        {19, Pose::hitReel, earlierLine},
    };
    for (const SoberCase& c : cases) {
        SCOPED_TRACE("pick " + std::to_string(c.pick));
        PetRig rig;
        drunkPet(rig, 1);
        run(rig, tickOf(rig).answer("sobering", 0).after("sobering", "sobering line", 20, c.pick));
        EXPECT_EQ(rig.pet.drunkenness, 0);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(rig.pet.voiceLine, c.line);
        EXPECT_EQ(rig.pet.pick, c.pick);
    }
}

struct TalkCase {
    const char* name;
    int32_t popular;
    // Each pair is the bound of a draw and the value it returns, in the order the tick makes them.
    Draws draws;  // after the talk roll of 0
    std::string line;
};

TEST(DrinkTick, DrunkenTalkTurnsMaudlinWhenHatedAndFondWhenLoved)
{
    const TalkCase cases[] = {
        {"neither", 0, {{17, 4}, {3, 0}, {3, 0}}, std::string(lines::drunkLines[4])},
        {"hated", -21, {{17, 4}, {3, 0}, {17, 2}, {3, 0}}, std::string(lines::maudlinLines[2])},
        {"hated, roll missed", -21, {{17, 4}, {3, 1}, {3, 0}}, std::string(lines::drunkLines[4])},
        {"popularity -20 is not hated", -20, {{17, 4}, {3, 0}, {3, 0}},
         std::string(lines::drunkLines[4])},
        {"loved", 21, {{17, 4}, {3, 1}, {3, 0}, {15, 11}}, std::string(lines::fondLines[11])},
        {"loved, pick without a line", 21, {{17, 4}, {3, 1}, {3, 0}, {15, 12}},
         std::string(lines::drunkLines[4])},
        {"popularity 20 is not loved", 20, {{17, 4}, {3, 1}, {3, 0}}, std::string(lines::drunkLines[4])},
    };
    for (const TalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        drunkPet(rig, 3);
        rig.pet.popular = c.popular;
        TickScript tick = tickOf(rig).answer("drunken talk", 0);
        // The extra draws must directly follow the talk roll, since the tick makes them before it
        // goes on to its later rolls.
        run(rig, insertAfter(tick, "drunken talk", c.draws));
        EXPECT_EQ(rig.pet.voiceLine, c.line);
    }
}

TEST(DrinkTick, StaggeringNeverEatsAndNeverLiesDown)
{
    // Random(9) picks one of the first nine poses; both eating poses become walking right.
    const Pose expected[9] = {Pose::armsWave, Pose::pointing, Pose::walkRight, Pose::walkRight, Pose::reading,
                              Pose::sitDown,  Pose::walkRight, Pose::walkLeft, Pose::header};
    for (int32_t roll = 0; roll < 9; ++roll) {
        SCOPED_TRACE("roll " + std::to_string(roll));
        PetRig rig;
        drunkPet(rig, 3);
        // Starts above zero so that the check for 0 below shows that staggering cleared the hold;
        // counting down by one would leave 2.
        rig.pet.poseHold = 3;
        TickScript tick = tickOf(rig).answer("staggering", 0).after("staggering", "pose", 9, roll);
        // This draw is queued after the trip roll and not after the pose roll, because the frame
        // is drawn later in the tick than the pose is chosen.
        if (expected[roll] == Pose::header)
            tick.after("trip", "header frame", 3, 0);  // the random-frame pose draws its frame
        run(rig, tick);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), expected[roll]);
        EXPECT_EQ(rig.pet.poseHold, 0);
    }
}

TEST(DrinkTick, APetLyingDownDoesNotStagger)
{
    PetRig rig;
    // The staggering roll still takes place at level 3 and is answered with a hit, so it is the
    // lying pose alone that holds the pet back.
    drunkPet(rig, 3, Pose::collapse, 3);
    run(rig, tickOf(rig).answer("staggering", 0));  // no pose roll follows
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::collapse);
}

TEST(DrinkTick, AHatedPetMayBingeEvenWhenSober)
{
    PetRig rig;
    drunkPet(rig, 0);
    // -31 is the first popularity that brings in the binge roll. The binge sets a sober pet
    // straight to level 4, and 14 is the highest value a draw out of 15 can give.
    rig.pet.popular = -31;
    run(rig, tickOf(rig).answer("binge", 0).after("binge", "binge line", 15, 14));
    EXPECT_EQ(rig.pet.drunkenness, 4);
    EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::handToMouth);
    EXPECT_EQ(rig.pet.voiceLine, lines::bingeLines[14]);

    // At -30 the roll is not made at all, which is different from being made and missed, so the
    // script is asked whether it has it.
    PetRig liked;
    drunkPet(liked, 0);
    liked.pet.popular = -30;
    EXPECT_FALSE(tickOf(liked).has("binge"));
    quietTick(liked);
}

TEST(DrinkTick, PassingOutLaysThePetDownWithOrWithoutALine)
{
    // Pick 4 is the last with a line and 5 the first without; 14 is the top of the draw. The pet
    // lies down in all four cases and stays at level 5, as passing out does not sober it up.
    for (int32_t pick : {1, 4, 5, 14}) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        PetRig rig;
        drunkPet(rig, 5);
        run(rig, tickOf(rig).answer("passing out", 0).after("passing out", "line", 15, pick));
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::collapse);
        EXPECT_EQ(rig.pet.voiceLine, pick <= 4 ? std::string(lines::passingOutLines[pick])
                                               : std::string(earlierLine));
        EXPECT_EQ(rig.pet.drunkenness, 5);
    }
}

} // namespace
} // namespace pm::test
