// The Food, Alcohol and Football buttons: which draws each makes, in which
// order and only when its earlier conditions hold, what the pet ends up saying
// and how much it drinks. How they judge a statement on display is checked
// with the votes (test_voting.cpp).
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/Statements.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pm::test {
namespace {

// A handler that replaces nothing leaves this text in place, so finding it after a call proves
// that no comment was chosen.
constexpr const char* earlierLine = "Earlier line, still waiting to be replaced";

// As after start-up, with a line that no handler has replaced yet. The cases
// of a table share one pet, prepared afresh for each.
void prepare(PetRig& rig)
{
    // The start values differ from what feed() and drink() must leave behind, so a missing
    // assignment shows up: rewind 1 has to become 0, hold 0 has to become 5, and frame 2 of the
    // waving strip has to become frame 1 of another pose. Health and hunger are not touched here,
    // so they carry over between the cases of a table.
    Ploxby& pet = rig.pet;
    pet.shownStatement = "******";
    pet.voiceLine = earlierLine;
    pet.poseRewind = 1;
    pet.poseHold = 0;
    pet.popular = 0;
    pet.drunkenness = 0;
    pet.hour = 0;
    pet.environment = 0;
    pet.MBSprite1.setCurrentStrip(Pose::armsWave);
    pet.MBSprite1.setCurrentframe(2);
}

class CareKick : public ::testing::Test {
protected:
    // The constructor body runs after all members are built, so rig is complete here although it
    // is declared further down.
    CareKick() { prepare(rig); }

    PetRig rig;
    // This must stay below rig, because members are initialised in the order of declaration and
    // the reference binds to a part of rig.
    Ploxby& pet = rig.pet;
};

// --- Food ---------------------------------------------------------------------------

struct FeedCase {
    const char* name;
    uint16_t hour;
    int32_t environment;
    // Pairs of range and result, in the order in which feed() asks for them. A roll that must not
    // happen is left out, so the list also states which conditions held.
    Draws draws;
    std::string line;
    Pose pose;
};

TEST(CareFood, DrawsEachCommentOnlyWhenItsConditionsHold)
{
    using namespace lines;
    // The meal and drink rolls are made for both poses, but only the fitting pose goes on to pick
    // one of 16 entries. In the first case the meal roll of 2 leads nowhere with one hand, and in
    // the fourth the drink roll of 1 leads nowhere with both hands.
    const FeedCase cases[] = {
        {"veal with an environment score below 0", 7, -1,
         {{2, 0}, {15, 3}, {3, 1}, {15, 0}, {3, 2}, {3, 0}}, "Ah, veal - don`t you just love it!", Pose::handToMouth},
        {"no veal with an environment score of 0", 7, 0,
         {{2, 0}, {15, 3}, {3, 1}, {15, 0}, {3, 0}, {3, 0}}, "Good, a working breakfast!", Pose::handToMouth},
        {"no breakfast before 5", 4, 0,
         {{2, 0}, {15, 3}, {15, 5}, {3, 0}, {3, 0}}, std::string(foodBasic[3]), Pose::handToMouth},
        {"breakfast till 10, meal comment, no veal draw for a meal", 10, -5,
         {{2, 1}, {15, 14}, {3, 1}, {3, 1}, {16, 3}, {3, 1}}, std::string(meals[3]), Pose::handsToMouth},
        {"no breakfast at 11", 11, 0,
         {{2, 1}, {15, 2}, {3, 0}, {3, 0}}, std::string(foodBasic[2]), Pose::handsToMouth},
        {"tea time from 18", 18, 0,
         {{2, 1}, {15, 9}, {4, 1}, {3, 0}, {3, 0}}, "Ah, tea time!", Pose::handsToMouth},
        {"nothing drawn keeps the earlier line", 17, 0,
         {{2, 0}, {15, 9}, {15, 1}, {3, 0}, {3, 0}}, earlierLine, Pose::handToMouth},
        {"the rare drink replaces the drink line", 23, 0,
         {{2, 0}, {15, 9}, {4, 0}, {15, 1}, {3, 0}, {3, 2}, {16, 2}, {1000, 0}},
         "oh, don`t be silly! Lots of people drink their own urine!", Pose::handToMouth},
    };
    PetRig rig;
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(rig);
        rig.pet.hour = c.hour;
        rig.pet.environment = c.environment;
        script(rig.random, c.draws);
        rig.pet.feed();
        EXPECT_TRUE(rig.random.done());
        // feed() has to show the line itself, even an unreplaced one: the pet is shared, so
        // without a fresh show the caption would still be that of the case before.
        EXPECT_EQ(rig.host.shownCaption, c.line);
        EXPECT_EQ(rig.host.shownColour, colors::black);
        EXPECT_EQ(rig.pet.foodKind, c.pose);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(rig.pet.MBSprite1.Currentframe(), 1);
        EXPECT_EQ(rig.pet.poseHold, 5);
        EXPECT_EQ(rig.pet.poseRewind, 0);
        EXPECT_EQ(rig.pet.popular, 1);
        EXPECT_EQ(rig.pet.hunger, 90);       // the life tick takes the bites
        EXPECT_EQ(rig.pet.drunkenness, 0);   // no drink comment with a strong drink here
    }
}

// The hour is compared strictly on both sides of 21: 20 is too early, 22 is bedtime, and 21
// matches neither, so the line from before the feeding survives.
TEST(CareFood, CocoaDependsOnTheHourAndLeavesTheLineAt21)
{
    const std::pair<uint16_t, std::string> cases[] = {
        {20, std::string(lines::cocoaTooEarly)},
        {21, earlierLine},
        {22, std::string(lines::cocoaAtBedtime)},
    };
    PetRig rig;
    for (const auto& [hour, line] : cases) {
        SCOPED_TRACE(hour);
        prepare(rig);
        rig.pet.hour = hour;
        // One hand, no basic line, tea roll failed, no veal, no meal, then a drink: entry 8 is the
        // cocoa. The closing 1 out of 1000 misses the rare replacement, which needs a 0.
        script(rig.random, {{2, 0}, {15, 9}, {4, 0}, {15, 1}, {3, 0}, {3, 1}, {16, 8}, {1000, 1}});
        rig.pet.feed();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.host.shownCaption, line);
        EXPECT_EQ(rig.pet.drunkenness, 0);
    }
}

// The comment on entry 7 is chosen by the score after serving: -12 becomes -11 and gets bread and
// water, -10 becomes -9 and gets cake, and exactly -10 matches neither side.
TEST(CareFood, MealSevenDependsOnPopularityAfterTheServingPoint)
{
    // Serving adds 1 before the comment, so -11 is judged as -10.
    const std::pair<int32_t, std::string> cases[] = {
        {-12, std::string(lines::mealBreadAndWater)},
        {-11, earlierLine},
        {-10, std::string(lines::mealCake)},
    };
    PetRig rig;
    for (const auto& [popular, line] : cases) {
        SCOPED_TRACE(popular);
        prepare(rig);
        rig.pet.popular = popular;
        script(rig.random, {{2, 1}, {15, 9}, {3, 1}, {16, 7}, {3, 0}});
        rig.pet.feed();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.host.shownCaption, line);
    }
}

TEST(CareFood, DrinksRaiseDrunkennessByTheirEntryEvenWhenTheLineIsReplaced)
{
    // What each drink entry adds to drunkenness, by index: entries 4 and 7 add 2, entry 2 adds
    // nothing. It must stay in step with the order of lines::foodDrinks.
    constexpr std::array<int32_t, 16> gain = {1, 0, 0, 0, 2, 1, 0, 2, 0, 1, 0, 1, 1, 1, 0, 0};
    PetRig rig;
    for (int32_t entry = 0; entry < 16; ++entry) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << (replaced ? " replaced" : ""));
            // Starting from 4 instead of 0 shows that the gain is added to the old value and does
            // not overwrite it. It is set again for each feeding, since the gains would otherwise
            // pile up over the loop.
            rig.pet.drunkenness = 4;
            rig.pet.hour = 22;
            script(rig.random, {{2, 0}, {15, 9}, {4, 0}, {15, 1}, {3, 0}, {3, 2}, {16, entry},
                                {1000, replaced ? 0 : 999}});
            rig.pet.feed();
            EXPECT_TRUE(rig.random.done());
            EXPECT_EQ(rig.pet.drunkenness, 4 + gain[static_cast<std::size_t>(entry)]);
            // Entry 8 takes its text from the hour and not from the table; at 22 that is the
            // bedtime line.
            const std::string line = entry == 8 ? std::string(lines::cocoaAtBedtime)
                                                : std::string(lines::foodDrinks[entry]);
            EXPECT_EQ(rig.pet.voiceLine.str(),
                      replaced ? "oh, don`t be silly! Lots of people drink their own urine!" : line);
        }
    }
}

// --- Alcohol ------------------------------------------------------------------------

struct DrinkCase {
    const char* name;
    uint16_t hour;
    int32_t drunkennessBefore;
    Draws draws;
    std::string line;
    int32_t drunkennessAfter;
};

// The order here is basic line (15), morning (3) or evening (4) by the hour, dead cat (15), drink
// comment (2) with its pick (16) and rare replacement (1000), then drunk talk (5) with its pick
// (10). The drunk talk roll looks at drunkenness after this drink: 1 before gives 2 and no roll, 2
// before gives 3 and a roll.
TEST(CareAlcohol, DrawsEachCommentOnlyWhenItsConditionsHold)
{
    using namespace lines;
    const DrinkCase cases[] = {
        {"morning", 7, 0, {{15, 4}, {3, 1}, {15, 1}, {2, 0}},
         "It`s a bit early, but what the hey!", 1},
        {"evening, then the dead cat", 19, 0, {{15, 4}, {4, 1}, {15, 0}, {2, 0}},
         "This stuff tastes like it`s got a dead cat in it", 1},
        {"no morning draw before 5", 4, 0, {{15, 3}, {15, 1}, {2, 1}, {16, 5}, {1000, 1}},
         std::string(alcoholDrinks[5]), 1},
        {"a strong drink still counts when its line is replaced", 12, 0,
         {{15, 4}, {15, 1}, {2, 1}, {16, 1}, {1000, 0}},
         "I do some of my best thinking when I`m pissed", 2},
        {"second drink: not drunk yet, no drunk talk drawn", 12, 1, {{15, 10}, {15, 1}, {2, 0}},
         earlierLine, 2},
        {"third drink: drunk talk", 12, 2, {{15, 10}, {15, 1}, {2, 0}, {5, 1}, {10, 6}},
         std::string(alcoholDrunk[6]), 3},
        {"third drink: drunk talk not drawn", 12, 2, {{15, 2}, {15, 1}, {2, 0}, {5, 0}},
         std::string(alcoholBasic[2]), 3},
    };
    PetRig rig;
    for (const DrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(rig);
        rig.pet.hour = c.hour;
        rig.pet.drunkenness = c.drunkennessBefore;
        // Values that drink() must leave alone; they are compared again below.
        rig.pet.health = 70;
        rig.pet.hunger = 40;
        script(rig.random, c.draws);
        rig.pet.drink();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.pet.voiceLine.str(), c.line);
        EXPECT_EQ(rig.pet.drunkenness, c.drunkennessAfter);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::handToMouth);
        EXPECT_EQ(rig.pet.MBSprite1.Currentframe(), 1);
        EXPECT_EQ(rig.pet.poseHold, 5);
        EXPECT_EQ(rig.pet.poseRewind, 0);
        EXPECT_EQ(rig.pet.popular, 1);
        EXPECT_EQ(rig.pet.health, 70);
        EXPECT_EQ(rig.pet.hunger, 40);
        EXPECT_EQ(rig.host.voiceShows, 0);  // the message tick shows it
    }
}

// Each drink adds 1, and entries 1 and 4 add another. These are not the strong entries of the food
// drinks, where entry 1 adds nothing.
TEST(CareAlcohol, StrongestTwoDrinksAddOneMore)
{
    PetRig rig;
    for (int32_t entry = 0; entry < 16; ++entry) {
        SCOPED_TRACE(entry);
        // Without the reset the third round would pass 2 and ask for a drunk talk roll that the
        // script does not hold.
        prepare(rig);
        rig.pet.hour = 12;
        script(rig.random, {{15, 9}, {15, 1}, {2, 1}, {16, entry}, {1000, 1}});
        rig.pet.drink();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.pet.drunkenness, entry == 1 || entry == 4 ? 2 : 1);
    }
}

TEST(CareAlcohol, NightcapDependsOnTheHourAndLeavesTheLineAt21)
{
    const std::pair<uint16_t, std::string> cases[] = {
        {20, std::string(lines::nightcapRefused)},
        {21, earlierLine},
        {22, std::string(lines::nightcapAccepted)},
    };
    PetRig rig;
    for (const auto& [hour, line] : cases) {
        SCOPED_TRACE(hour);
        prepare(rig);
        rig.pet.hour = hour;
        script(rig.random, {{15, 9}, {4, 0}, {15, 1}, {2, 1}, {16, 8}, {1000, 1}});
        rig.pet.drink();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.pet.voiceLine.str(), line);
    }
}

TEST(CareAlcohol, CommentWaitsForTheMessageTickWhileTheStatementStaysMaroon)
{
    constexpr const char* statement = "We shall nationalise the village fete";
    PetRig rig;
    for (const bool comment : {true, false}) {
        SCOPED_TRACE(comment ? "with a comment" : "without a comment");
        prepare(rig);
        // A fatal failure inside a helper only leaves the helper; this wrapper also ends the test,
        // so the checks below never run without a statement on display.
        ASSERT_NO_FATAL_FAILURE(putStatementOnDisplay(rig, "social", statement, 1));
        rig.pet.showVoiceLine();
        // A basic roll of 2 picks a comment, 9 picks none. The hour is 0, so neither a morning nor
        // an evening roll comes between.
        script(rig.random, {{15, comment ? 2 : 9}, {15, 1}, {2, 0}});
        rig.pet.drink();
        EXPECT_TRUE(rig.pet.statementJudged);
        EXPECT_EQ(rig.host.shownCaption, statement);
        EXPECT_EQ(rig.host.shownColour, colors::maroon);

        // drink() has set the hold to 5, so this tick needs no rolls for a new pose and only
        // brings a waiting comment to the caption.
        rig.pet.mess();  // the held drinking pose draws nothing here
        EXPECT_TRUE(rig.random.done());
        if (comment) {
            EXPECT_EQ(rig.host.shownCaption, lines::alcoholBasic[2]);
            EXPECT_EQ(rig.host.shownColour, colors::black);
        } else {
            EXPECT_EQ(rig.host.shownCaption, statement);
            EXPECT_EQ(rig.host.shownColour, colors::maroon);
        }
    }
}

// --- Football -------------------------------------------------------------------------

TEST_F(CareKick, FirstKickStartsWhereTheBallLiesLaterKicksFromTheLeftEdge)
{
    pet.health = 80;
    // The four rolls give speed across (8 + roll), speed up or down (roll - 10), height (25 +
    // roll) and a possible popularity point. The lowest results give 8, -10 and 25; the highest,
    // in the next kick, give 17, 9 and 64.
    script(rig.random, {{10, 0}, {20, 0}, {40, 0}, {5, 0}});
    pet.kikit();
    EXPECT_TRUE(pet.ballInPlay);
    EXPECT_EQ(pet.ballX, 0);
    EXPECT_EQ(pet.ballVX, 8);
    EXPECT_EQ(pet.ballVY, -10);
    EXPECT_EQ(pet.ballY, 25);
    EXPECT_EQ(pet.popular, 0);

    script(rig.random, {{10, 9}, {20, 19}, {40, 39}, {5, 1}});
    pet.kikit();
    EXPECT_EQ(pet.ballX, -50);
    EXPECT_EQ(pet.ballVX, 17);
    EXPECT_EQ(pet.ballVY, 9);
    EXPECT_EQ(pet.ballY, 64);
    EXPECT_EQ(pet.popular, 1);

    // Play over: the next ball starts where this one stopped.
    pet.ballInPlay = false;
    // Neither 0 nor -50, so a restart from either known place would be noticed.
    pet.ballX = -61;
    script(rig.random, {{10, 3}, {20, 5}, {40, 5}, {5, 4}});
    pet.kikit();
    EXPECT_EQ(pet.ballX, -61);
    EXPECT_TRUE(pet.ballInPlay);

    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(pet.health, 80);
    EXPECT_EQ(rig.host.voiceShows, 0);
    EXPECT_TRUE(rig.effects.log.empty());  // sounds are off
}

TEST_F(CareKick, SoundPlaysAfterTheBallIsSet)
{
    rig.dir.write("install/hit1.pbx", "RIFF");
    pet.sounds = true;
    bool ballSetWhilePlaying = false;
    // Runs inside kikit() while the sound plays. The roll of 4 below makes the speed 8 + 4 = 12,
    // so the flag becomes true only if the ball was set before the sound.
    rig.effects.duringPlay = [&] { ballSetWhilePlaying = pet.ballInPlay && pet.ballVX == 12; };
    script(rig.random, {{10, 4}, {20, 0}, {40, 0}, {5, 0}});
    pet.kikit();
    EXPECT_TRUE(rig.random.done());
    EXPECT_TRUE(ballSetWhilePlaying);
    const std::vector<std::string> expected = {"open " + (rig.dir / "install/hit1.pbx").string(),
                                               "play wait", "close"};
    EXPECT_EQ(rig.effects.log, expected);
}

} // namespace
} // namespace pm::test
