// The speech label's colour rule and the 3 s message tick: the line shown
// first, the four pose rolls, thoughts, and the bounds of five policy scores.
#include "pet/Lines.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace pm::test {
namespace {

class MessageTick : public SettledPet {
protected:
    // Runs one message tick and then checks that every scripted draw was taken. A case that
    // expects a roll the tick never makes fails here, even if the pose comes out right.
    void mess()
    {
        rig.pet.mess();
        EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " draws never made";
    }
    Pose shownPose() const { return rig.pet.MBSprite1.CurrentPose(); }
    int frame() const { return rig.pet.MBSprite1.Currentframe(); }

};

// --- showVoiceLine ------------------------------------------------------------------------

struct ColourCase {
    const char* what;
    // The colour the label is brought to before the call under test, so that keeping it can be
    // told from setting it.
    Pixel labelBefore;
    const char* line;
    const char* shownStatement;
    Pixel asked;
    Pixel labelAfter;
};

TEST_F(MessageTick, ShowVoiceLineKeepsTheColourOnlyForTheStatementOnDisplay)
{
    const ColourCase cases[] = {
        {"the statement on display stays maroon", colors::maroon, "Tax the rich", "Tax the rich",
         colors::black, colors::maroon},
        {"another line ends the display", colors::maroon, "I`m hungry", "Tax the rich",
         colors::black, colors::black},
        {"a line differing only in length is another line", colors::maroon, "Tax the rich ",
         "Tax the rich", colors::black, colors::black},
        {"the statement text never recolours, whatever is asked", colors::black, "Tax the rich",
         "Tax the rich", colors::navy, colors::black},
        {"a job line goes navy", colors::maroon, "Minister for Queues", "Tax the rich",
         colors::navy, colors::navy},
        {"an ending notice goes silver", colors::black, "I resign", "******", colors::silver,
         colors::silver},
        {"the empty line on black", colors::maroon, "", "******", colors::black, colors::black},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the label into its starting colour by the normal route: this line differs from the
        // statement, so the colour asked for is taken. If that failed, the case would prove
        // nothing, hence the ASSERT below.
        rig.pet.shownStatement = "******";
        rig.pet.voiceLine = "setting the colour first";
        rig.pet.showVoiceLine(c.labelBefore);
        ASSERT_EQ(rig.pet.voiceColour(), c.labelBefore);

        rig.pet.voiceLine = c.line;
        rig.pet.shownStatement = c.shownStatement;
        rig.pet.showVoiceLine(c.asked);
        EXPECT_EQ(rig.pet.voiceColour(), c.labelAfter);
        EXPECT_EQ(rig.pet.voiceCaption().str(), c.line);
        // The host must get the colour the label ended with, not the one asked for. With the
        // statement on display, black is asked for and maroon is passed on.
        EXPECT_EQ(rig.host.shownColour, c.labelAfter);
        EXPECT_EQ(rig.host.shownCaption, c.line);
    }
}

// --- the pose rolls -----------------------------------------------------------------------

struct RollCase {
    const char* what;
    std::array<int32_t, 4> rolls;  // the four Random(5), 1 succeeds
    // Here -1 means that no such draw is made.
    int32_t walkRoll;              // Random(2) after roll 2 succeeds
    Pose pose;
    int frame, hold;
    bool mayRead;
};

TEST_F(MessageTick, PoseRollsInOrderWithTheLastSuccessWinning)
{
    const RollCase cases[] = {
        {"no roll succeeds", {0, 0, 0, 0}, -1, Pose::header, 3, 0, false},
        {"only a 1 succeeds", {2, 3, 4, 0}, -1, Pose::header, 3, 0, false},
        {"standing upright", {1, 0, 0, 0}, -1, Pose::hitReel, 1, 5, false},
        {"walking right keeps the frame", {0, 1, 0, 0}, 0, Pose::walkRight, 3, 5, false},
        {"walking left", {0, 1, 0, 0}, 1, Pose::walkLeft, 3, 5, false},
        {"reading", {0, 0, 1, 0}, -1, Pose::reading, 3, 5, true},
        {"thinking", {0, 0, 0, 1}, -1, Pose::sitDown, 3, 10, false},
        {"reading then thinking: thinking, and reading stays allowed", {0, 0, 1, 1}, -1, Pose::sitDown, 3, 10,
         true},
        {"standing then walking: walking strip, standing frame", {1, 1, 0, 0}, 1, Pose::walkLeft, 1, 5, false},
        {"thinking then nothing after it", {1, 1, 1, 1}, 0, Pose::sitDown, 1, 10, true},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.what);
        pose(Pose::header, 3);
        // Only a hold of exactly 0 lets the rolls happen, so it is reset for each case, as the
        // previous one may have left 5 or 10.
        rig.pet.poseHold = 0;
        // The reading case leaves this true and the thinking case after it expects false, so it
        // must not carry over.
        rig.pet.mayRead = false;
        for (int i = 0; i < 4; ++i) {
            // All four rolls are made even after a success, and the walking direction is drawn
            // between the second and third. With 1, 1, 0, 0 and direction 1, standing sets frame
            // 1, then walking left replaces the strip but leaves that frame.
            rig.random.expect(5, c.rolls[static_cast<std::size_t>(i)]);
            if (i == 1 && c.rolls[1] == 1)
                rig.random.expect(2, c.walkRoll);
        }
        if (c.pose == Pose::sitDown)
            rig.random.expect(10, 1);  // a thinking pet may have a thought: not this time
        mess();
        EXPECT_EQ(shownPose(), c.pose);
        EXPECT_EQ(frame(), c.frame);
        EXPECT_EQ(rig.pet.poseHold, c.hold);
        EXPECT_EQ(rig.pet.mayRead, c.mayRead);
    }
}

TEST_F(MessageTick, HeldPoseMakesNoRollsButAThinkingPetStillThinks)
{
    // A negative hold blocks the rolls just as a positive one does.
    for (int16_t hold : {int16_t{4}, int16_t{-1}}) {
        SCOPED_TRACE(hold);
        pose(Pose::header, 2);
        rig.pet.poseHold = hold;
        mess();  // no draw at all
        EXPECT_EQ(shownPose(), Pose::header);
        EXPECT_EQ(rig.pet.poseHold, hold) << "only the life tick lowers the hold";

        pose(Pose::sitDown, 3);
        rig.random.expect(10, 1);
        mess();
        EXPECT_EQ(shownPose(), Pose::sitDown);
    }
}

// --- thoughts ------------------------------------------------------------------------------

TEST_F(MessageTick, ThoughtIsComposedAfterTheDisplayAndShownAtTheNextTick)
{
    struct ThoughtCase {
        // Zero-based results of Random(27) and Random(17); 26 and 16 in the last case are the
        // highest each can give.
        int32_t topic, framing;
        std::string line;
    };
    const ThoughtCase cases[] = {
        {1, 0, "Pimbo wonders about a huge chocolate cake"},
        {2, 3, "Pimbo is scheming about how gullible the voters are"},
        {0, 13, "Try as he might, Pimbo can`t understand his two times table"},
        {26, 16, "Pimbo`s mind is at peace."},
    };
    for (const ThoughtCase& c : cases) {
        SCOPED_TRACE(c.line);
        pose(Pose::sitDown, 3);
        // A non-zero hold keeps the four pose rolls out of the way, so the thought's own draws are
        // the only ones to script.
        rig.pet.poseHold = 7;
        rig.pet.voiceLine = "What was I saying?";
        // The 0 starts a thought; the topic is drawn next and the framing last. Swapping these
        // would build a different line.
        rig.random.expect(10, 0).expect(27, c.topic).expect(17, c.framing);
        mess();
        EXPECT_EQ(rig.pet.voiceCaption().str(), "What was I saying?");
        EXPECT_EQ(rig.pet.voiceLine.str(), c.line);
        EXPECT_EQ(rig.pet.thoughtTopic.str(), lines::thoughtTopics[static_cast<std::size_t>(c.topic)]);
        EXPECT_EQ(rig.pet.pick, c.framing);

        // A 1 means no new thought, so the line composed in the previous tick is still there to be
        // shown.
        rig.random.expect(10, 1);
        mess();
        EXPECT_EQ(rig.pet.voiceCaption().str(), c.line);
        EXPECT_EQ(rig.host.shownColour, colors::black);
    }
}

// --- bounds ---------------------------------------------------------------------------------

TEST_F(MessageTick, FivePolicyScoresAreHeldWithin40ButEuropeIsNot)
{
    const std::pair<int32_t, int32_t> bounded[] = {
        {-41, -40}, {41, 40}, {-40, -40}, {40, 40}, {0, 0}, {INT32_MIN, -40}, {INT32_MAX, 40}};
    // Pointers to members let one loop run every bound against each score in turn.
    int32_t PetState::*const scores[] = {&PetState::social, &PetState::general, &PetState::defence,
                                         &PetState::environment, &PetState::economic};
    pose(Pose::header, 1);
    // With the pose held and not a thinking one, a tick draws nothing, so no script is needed. The
    // message tick does not lower the hold, so setting it once serves the whole loop.
    rig.pet.poseHold = 1;
    for (int32_t PetState::*score : scores) {
        for (const auto& [before, after] : bounded) {
            rig.pet.*score = before;
            rig.pet.europe = before;
            mess();
            EXPECT_EQ(rig.pet.*score, after) << "from " << before;
            EXPECT_EQ(rig.pet.europe, before) << "Europe is never bounded";
        }
    }
    rig.pet.europe = 100;
    mess();
    EXPECT_EQ(rig.pet.europe, 100);
}

} // namespace
} // namespace pm::test
