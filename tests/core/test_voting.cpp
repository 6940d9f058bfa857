// Votes for and against the statement on display, how every judging action
// (votes, Food, Alcohol, punishment) moves popularity and the area's score
// once per statement, and the P and H readouts.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/Statements.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pm::test {
namespace {

constexpr const char* statement = "Every pensioner shall receive a commemorative mug";

class VotingTest : public ::testing::Test {
protected:
    VotingTest()
    {
        pet.shownStatement = "******";
        // The sound tests look for these exact paths in the effects log: here.pbx for a vote for,
        // bad.pbx for a vote against.
        rig.dir.write("install/here.pbx", "RIFF");
        rig.dir.write("install/bad.pbx", "RIFF");
    }
    // A statement on display, its text already on the maroon label.
    void showStatement(std::string_view area, int32_t stance)
    {
        // Callers wrap showStatement() in ASSERT_NO_FATAL_FAILURE because a fatal assertion inside
        // a helper returns only from that helper, and the test would otherwise run on without its
        // statement.
        putStatementOnDisplay(rig, area, statement, stance);
        pet.showVoiceLine();
    }
    std::string installed(const std::string& name) const { return (rig.dir / "install" / name).string(); }

    PetRig rig;
    Ploxby& pet = rig.pet;
};

// --- every action that judges a statement ---------------------------------------------

struct JudgingAction {
    const char* name;
    // Called three times per statement, so it has to script its draws anew on each call. It takes
    // the rig as a parameter, which lets the table use lambdas without captures.
    std::function<void(PetRig&)> act;  // scripts its draws, then clicks
    int32_t popularAlways;             // what the action gives with no statement to judge
    int32_t popularPerStance;          // popularity moves by this times |stance|
    // Only the sign of the stance counts here, not its size: a vote for moves the score by -6 for
    // stance -2 and for -3 alike, while popularity gains 2 and 3.
    int32_t scoreStep;                 // the area's score moves by this times the stance's sign
};

struct Statement {
    const char* area;
    int32_t stance;
};

TEST_F(VotingTest, EveryJudgingActionMovesPopularityAndTheAreaScoreOncePerStatement)
{
    const JudgingAction actions[] = {
        {"vote for", [](PetRig& r) { r.pet.adpop(); }, 0, +1, +6},
        {"vote against", [](PetRig& r) { r.pet.frowny(); }, 0, -1, -6},
        {"Food",
         [](PetRig& r) {
             script(r.random, {{2, 1}, {15, 9}, {3, 0}, {3, 0}});
             r.pet.feed();
         },
         +1, +1, +6},
        {"Alcohol",
         [](PetRig& r) {
             // Drinks repeat on the same rig, so the level goes back to 0 each time and the same
             // script of draws fits every call.
             r.pet.drunkenness = 0;
             script(r.random, {{15, 9}, {15, 1}, {2, 0}});
             r.pet.drink();
         },
         +1, +1, +6},
        {"Punch",
         [](PetRig& r) {
             script(r.random, {{2, 0}, {19, 0}});
             // Nine further draws with bound 10 follow the first two, all answered with 0; the
             // check on done() fails if the punch takes fewer.
             for (int roll = 1; roll <= 9; ++roll)
                 r.random.expect(10, 0);
             r.pet.pain();
         },
         -5, -1, -2},
    };
    // Covers both signs and a stance of 0, where neither the score nor the per-stance part of
    // popularity moves but the statement still ends up judged.
    const Statement statements[] = {{"social", -2}, {"europe", -3}, {"economic", 2}, {"defence", 0}};

    for (const JudgingAction& action : actions) {
        PetRig& r = rig;
        for (const Statement& s : statements) {
            SCOPED_TRACE(testing::Message() << action.name << " on " << s.area << " " << s.stance);
            // All actions share the fixture's rig, so scores and health return to a fixed start
            // for each pair; the sum further down relies on the six zeros.
            pet.social = pet.europe = pet.environment = pet.economic = pet.general = pet.defence = 0;
            pet.health = 100;

            // A statement whose display has ended is not judged.
            pet.statementArea = s.area;
            // Area, stance and the open flag are those of a judgeable statement, so the different
            // line on the label is the one thing that keeps the action from judging it.
            pet.statementStance = s.stance;
            pet.statementJudged = false;
            pet.voiceLine = "Back to business";
            pet.showVoiceLine();
            pet.popular = 0;
            action.act(r);
            EXPECT_EQ(pet.popular, action.popularAlways);
            EXPECT_FALSE(pet.statementJudged);

            ASSERT_NO_FATAL_FAILURE(showStatement(s.area, s.stance));
            pet.popular = 0;
            action.act(r);
            // Gives -1, 0 or 1: for -3 it is 0 - 1 = -1. A punch on that statement then yields
            // popularity -5 - 3 = -8 and a europe score of -2 * -1 = +2.
            const int32_t sign = (s.stance > 0) - (s.stance < 0);
            EXPECT_EQ(pet.popular, action.popularAlways + action.popularPerStance * std::abs(s.stance));
            EXPECT_EQ(*pet.areaScore(s.area), action.scoreStep * sign);
            EXPECT_TRUE(pet.statementJudged);

            // Again during the same statement: only what it always gives.
            pet.popular = 0;
            action.act(r);
            EXPECT_EQ(pet.popular, action.popularAlways);
            EXPECT_EQ(*pet.areaScore(s.area), action.scoreStep * sign);
            // The voted area's score was just checked, so an equal sum over all six shows that the
            // rest still add up to 0.
            const int32_t sum =
                pet.social + pet.europe + pet.environment + pet.economic + pet.general + pet.defence;
            EXPECT_EQ(sum, action.scoreStep * sign);  // no other score moved
            EXPECT_TRUE(rig.random.done());
        }
    }
}

// --- the two votes ------------------------------------------------------------------------

TEST_F(VotingTest, WithNoStatementOnDisplayBothButtonsRefuse)
{
    // With sounds on, a vote that was counted would leave entries in the effects log, which the
    // last check expects to be empty.
    pet.sounds = true;
    pet.statementArea = "general";  // a statement whose display has ended
    pet.statementStance = 3;
    pet.statementJudged = false;
    pet.voiceLine = "Hello";
    pet.showVoiceLine();
    // The buttons are pointers to member functions, so std::invoke supplies the pet. The second
    // button starts from the refusal line that the first one put on the label.
    for (const auto& vote : {&Ploxby::adpop, &Ploxby::frowny}) {
        std::invoke(vote, rig.pet);
        EXPECT_EQ(rig.host.shownCaption, "You can`t vote on that!");
        EXPECT_EQ(rig.host.shownColour, colors::black);
    }
    EXPECT_FALSE(pet.statementJudged);
    EXPECT_EQ(pet.popular, 0);
    EXPECT_EQ(pet.general, 0);
    EXPECT_TRUE(rig.effects.log.empty());
}

TEST_F(VotingTest, VoteForWithSoundsOnKeepsTheStatementMaroonAndRefusesASecondVote)
{
    ASSERT_NO_FATAL_FAILURE(showStatement("europe", -3));
    pet.sounds = true;
    // The starting values differ from the 3, 0 and false expected below, so the checks fail if the
    // callback is not run.
    int32_t popularDuringSound = 0, europeDuringSound = 1;
    bool judgedDuringSound = true;
    rig.effects.duringPlay = [&] {
        popularDuringSound = pet.popular;
        europeDuringSound = pet.europe;
        judgedDuringSound = pet.statementJudged;
    };
    pet.adpop();
    const std::vector<std::string> played = {"open " + installed("here.pbx"), "play wait", "close"};
    EXPECT_EQ(rig.effects.log, played);
    EXPECT_EQ(popularDuringSound, 3);  // popularity first, the rest after the sound
    EXPECT_EQ(europeDuringSound, 0);
    EXPECT_FALSE(judgedDuringSound);
    EXPECT_EQ(pet.popular, 3);
    EXPECT_EQ(pet.europe, -6);
    EXPECT_EQ(rig.host.shownCaption, statement);
    EXPECT_EQ(rig.host.shownColour, colors::maroon);

    // The statement is still on the label but already judged, so the refusal replaces it,
    // popularity stays at 3 and the log keeps its three entries from the first vote.
    pet.adpop();
    EXPECT_EQ(rig.host.shownCaption, "One Person - one vote!  Don`t try to cheat the system!");
    EXPECT_EQ(rig.host.shownColour, colors::black);
    EXPECT_EQ(pet.popular, 3);
    EXPECT_EQ(rig.effects.log.size(), 3u);
}

TEST_F(VotingTest, VoteAgainstWithSoundsOnLeavesTheLabelEmptyAndBlack)
{
    ASSERT_NO_FATAL_FAILURE(showStatement("economic", 2));
    pet.sounds = true;
    pet.frowny();
    const std::vector<std::string> played = {"open " + installed("bad.pbx"), "play wait", "close"};
    EXPECT_EQ(rig.effects.log, played);
    // Unlike a vote for with sounds on, which leaves the statement on the label, this one clears
    // the line and so ends the display.
    EXPECT_EQ(rig.host.shownCaption, "");
    EXPECT_EQ(rig.host.shownColour, colors::black);
    EXPECT_EQ(pet.popular, -2);
    EXPECT_EQ(pet.economic, -6);
    EXPECT_TRUE(pet.statementJudged);
    EXPECT_TRUE(rig.random.done());
}

TEST_F(VotingTest, WithSoundsOffTheResultIsAnnouncedOnBlack)
{
    const std::pair<void (Ploxby::*)(), const char*> cases[] = {
        {&Ploxby::adpop, "THE AYE`S TO THE RIGHT HAVE IT!"},
        {&Ploxby::frowny, "THE NO`S TO THE LEFT HAVE IT"},
    };
    for (const auto& [vote, line] : cases) {
        SCOPED_TRACE(line);
        // Shown anew on each pass, because the first vote both marks the statement judged and
        // replaces its line with the announcement.
        ASSERT_NO_FATAL_FAILURE(showStatement("general", 1));
        std::invoke(vote, rig.pet);
        EXPECT_EQ(rig.host.shownCaption, line);
        EXPECT_EQ(rig.host.shownColour, colors::black);
        EXPECT_TRUE(pet.statementJudged);
    }
    EXPECT_TRUE(rig.effects.log.empty());
}

TEST_F(VotingTest, SecondVoteAgainstDrawsARepeatVoteLine)
{
    ASSERT_NO_FATAL_FAILURE(showStatement("social", 1));
    // Needed for the second vote to meet the statement: with sounds off, adpop() would put its
    // announcement on the label and the display would be over.
    pet.sounds = true;
    pet.adpop();  // counted; the statement stays on the maroon label
    ASSERT_TRUE(pet.statementOnDisplay());
    script(rig.random, {{10, 6}});
    pet.frowny();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.host.shownCaption, lines::repeatVoteLines[6]);
    EXPECT_EQ(rig.host.shownColour, colors::black);
    // Both totals come from the vote for alone: stance 1 gives popularity 1 and a social score of
    // 6, and the repeated vote against takes nothing off.
    EXPECT_EQ(pet.popular, 1);
    EXPECT_EQ(pet.social, 6);
    EXPECT_EQ(rig.effects.log.size(), 3u);  // only the first vote's sound
}

struct DismissalCase {
    const char* name;
    bool judgedBefore;
    // Each pair is a bound and the value drawn, in the order in which frowny() must ask for them.
    Draws draws;
    std::string line;
};

TEST_F(VotingTest, SelfMadeRulerDismissesVotesAgainstWithoutCountingThem)
{
    // A draw of 0 out of 15 leaves the label empty, while 5 selects the dismissal line with index
    // 5. For a judged statement the repeat line is drawn first, with bound 10, and the dismissal
    // drawn after it is what stays on the label.
    const DismissalCase cases[] = {
        {"unjudged, says nothing", false, {{15, 0}}, ""},
        {"unjudged, a dismissal", false, {{15, 5}}, std::string(lines::dismissalLines[5])},
        {"already judged: the dismissal overrides the repeat line", true, {{10, 2}, {15, 7}},
         std::string(lines::dismissalLines[7])},
    };
    pet.selfsuf = 2;
    pet.sounds = true;
    for (const DismissalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(showStatement("defence", -2));
        // Set after showStatement(), so that the case's own value is the one frowny() meets.
        pet.statementJudged = c.judgedBefore;
        pet.popular = 0;
        script(rig.random, c.draws);
        pet.frowny();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.host.shownCaption, c.line);
        EXPECT_EQ(rig.host.shownColour, colors::black);
        // An open statement is marked judged by the dismissal even though popularity and score do
        // not move.
        EXPECT_TRUE(pet.statementJudged);
        EXPECT_EQ(pet.popular, 0);
        EXPECT_EQ(pet.defence, 0);
    }
    EXPECT_TRUE(rig.effects.log.empty());

    // A vote for still counts.
    ASSERT_NO_FATAL_FAILURE(showStatement("defence", -2));
    // Needs the newly shown statement, since the dismissed one counts as judged. Stance -2 then
    // gives popularity 2 and a defence score of -6.
    pet.adpop();
    EXPECT_EQ(pet.popular, 2);
    EXPECT_EQ(pet.defence, -6);
    EXPECT_TRUE(pet.statementJudged);
    EXPECT_EQ(rig.effects.log.size(), 3u);
}

// --- the P and H readouts ----------------------------------------------------------------

TEST_F(VotingTest, ReadoutsShowPopularityPlusFiftyAndHealthAsSignedPercentages)
{
    struct Readout {
        void (Ploxby::*button)();
        int32_t popular, health;
        const char* line;
    };
    // Popularity is shown with 50 added, so -70 reads -20% and 50 reads 100%; health is printed as
    // it stands. Negative results keep their sign and are not raised to 0.
    const Readout cases[] = {
        {&Ploxby::POPUL, -70, 100, "PIMBO`S POPULARITY NOW STANDS AT -20%"},
        {&Ploxby::POPUL, 0, 100, "PIMBO`S POPULARITY NOW STANDS AT 50%"},
        {&Ploxby::POPUL, 50, 100, "PIMBO`S POPULARITY NOW STANDS AT 100%"},
        {&Ploxby::helth, 0, 0, "PIMBO`S HEALTH NOW STANDS AT 0%"},
        {&Ploxby::helth, 0, -7, "PIMBO`S HEALTH NOW STANDS AT -7%"},
        {&Ploxby::helth, 0, 100, "PIMBO`S HEALTH NOW STANDS AT 100%"},
    };
    for (const Readout& c : cases) {
        SCOPED_TRACE(c.line);
        // Putting a maroon statement up first gives the later check for black its meaning: the
        // readout itself has to end the display.
        ASSERT_NO_FATAL_FAILURE(showStatement("social", 0));
        pet.popular = c.popular;
        pet.health = c.health;
        std::invoke(c.button, rig.pet);
        EXPECT_EQ(rig.host.shownCaption, c.line);
        EXPECT_EQ(rig.host.shownColour, colors::black);  // ends the statement's display
    }
    EXPECT_TRUE(rig.random.done());
}

} // namespace
} // namespace pm::test
