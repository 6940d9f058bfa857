// The pose engine inside the life tick: the hold, the rewind of a once pose
// that the tick itself replaces, frame stepping and walking with its turns at
// the edges, the effect pose, the pleased gestures and the drawing.
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pm::test {
namespace {

using Shown = std::pair<Pose, int>;  // pose, frame

// Every cell of the pet's sheet in a colour of its own (never black, the
// sheet's transparent colour), so the window shows which cell was drawn.
Pixel cellColour(int strip, int frame)
{
    return rgb(200, strip * 20, frame * 60);
}

PixelBuffer colouredPetSheet()
{
    PixelBuffer sheet(700, 2100, rgb(248, 248, 8));
    for (int strip = 1; strip <= 12; ++strip)
        for (int frame = 1; frame <= 3; ++frame)
            sheet.fillRect(Rect{(frame - 1) * 233, (strip - 1) * 175, 233, 175},
                           cellColour(strip, frame));
    return sheet;
}

class PoseEngine : public SettledPet {
protected:
    Shown now() const { return {rig.pet.MBSprite1.CurrentPose(), rig.pet.MBSprite1.Currentframe()}; }
    // The cell the window shows where the pet stands (below the black bar).
    Pixel shown() const { return rig.pet.surface.pixel(std::max(rig.pet.petX, 0) + 20, 24 + 60); }
    void run(const TickScript& script)
    {
        script.queueOn(rig.random);
        rig.pet.anim();
        EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " draws never made";
    }
    TickScript quiet() const { return TickScript::quiet(rig.pet, rig.clock.time); }

};

TEST_F(PoseEngine, HeldPoseSkipsTheMoodChoicesAndCountsDownAfterThem)
{
    pose(Pose::hitReel, 1);
    rig.pet.poseHold = 2;
    // The quiet script of a held pose has no reading, sleep, gesture or complaint rolls.
    quietTick(rig);
    EXPECT_EQ(rig.pet.poseHold, 1);
    quietTick(rig);
    EXPECT_EQ(rig.pet.poseHold, 0);
    // Now the choices come back, and a hungry pet complains.
    rig.pet.hunger = 90;
    run(quiet()
            .answer("hunger complaint", 1)
            .after("hunger complaint", "complaint line", 10, 0)
            .after("complaint line", "worry", 20, 15)
            .after("worry", "plea", 20, 0)
            .after("plea", "hated", 10, 1));
    EXPECT_EQ(now(), Shown(Pose::armsWave, 1));
    EXPECT_EQ(rig.pet.poseHold, 9) << "the complaint's hold of 10 is lowered in the same tick";
}

TEST_F(PoseEngine, ReadingPetSentToSleepPlaysTheBookBackThenLiesDownFromFrame1)
{
    rig.clock.set(22, 15);
    pose(Pose::reading, 3);
    rig.pet.mayRead = false;
    run(quiet()
            .answer("sleep", 1)
            .after("sleep", "sleep line", 16, 0)
            .after("sleep line", "dream", 5, 1));
    EXPECT_EQ(rig.pet.rewindTarget, Pose::collapse);
    EXPECT_EQ(rig.pet.poseRewind, 1);
    std::vector<Shown> seen = {now()};
    for (int i = 0; i < 4; ++i) {
        quietTick(rig);
        seen.push_back(now());
        if (now() == Shown(Pose::collapse, 1)) {
            EXPECT_EQ(rig.pet.poseHold, 0) << "the sleep pose begins with no hold left";
            EXPECT_EQ(rig.pet.poseRewind, 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<Shown>{{Pose::reading, 2},
                                        {Pose::reading, 1},
                                        {Pose::collapse, 1},
                                        {Pose::collapse, 2},
                                        {Pose::collapse, 3}}));
}

struct WalkCase {
    const char* what;
    Pose pose;
    int frame, petX, drunkenness;
    int staggerRoll;  // Random(10) of a drunk step, -1 when none is drawn
    Pose afterPose;
    int afterFrame, afterX;
};

TEST_F(PoseEngine, WalkingStepsAndTurnsAtTheEdges)
{
    const WalkCase cases[] = {
        {"frame 2 steps right past the edge: put back and turned", Pose::walkRight, 2, 95, 0, -1, Pose::walkLeft, 1, 100},
        {"frame 3 at the edge steps out and turns", Pose::walkRight, 3, 100, 0, -1, Pose::walkLeft, 1, 100},
        {"frame 1 does not step", Pose::walkRight, 1, 95, 0, -1, Pose::walkRight, 2, 95},
        {"beyond the left edge: turned without moving", Pose::walkLeft, 1, -125, 0, -1, Pose::walkRight, 1, -125},
        {"a step left beyond the edge turns", Pose::walkLeft, 3, -110, 0, -1, Pose::walkRight, 1, -125},
        {"a standing pet beyond the left edge starts walking right", Pose::hitReel, 1, -125, 0, -1, Pose::walkRight, 1, -125},
        {"frame 3 wraps to 1", Pose::walkLeft, 3, 50, 0, -1, Pose::walkLeft, 1, 35},
        {"pointing loops without moving", Pose::pointing, 2, 0, 0, -1, Pose::pointing, 3, 0},
        {"drunk walking right staggers back on a roll above 5", Pose::walkRight, 2, 0, 3, 6, Pose::walkRight, 3, -15},
        {"drunk walking right holds on a roll of 5", Pose::walkRight, 2, 0, 3, 5, Pose::walkRight, 3, 15},
        {"drunk walking left staggers back", Pose::walkLeft, 2, 0, 3, 9, Pose::walkLeft, 3, 15},
        {"drunk staggering past the right edge keeps walking left", Pose::walkLeft, 2, 95, 3, 6, Pose::walkLeft, 3, 100},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        pose(c.pose, c.frame);
        rig.pet.petX = c.petX;
        rig.pet.drunkenness = c.drunkenness;
        TickScript script = quiet();
        if (c.staggerRoll >= 0)
            script.answer("stagger back", c.staggerRoll);
        run(script);
        EXPECT_EQ(now(), Shown(c.afterPose, c.afterFrame));
        EXPECT_EQ(rig.pet.petX, c.afterX);
    }
}

TEST_F(PoseEngine, EffectPoseIsDrawnOnceThenRestsOnFrame1)
{
    rig.pet.MBSprite1.setBuildSprites(false);
    rig.pet.setupSprites(colouredPetSheet(), PixelBuffer(38, 37, rgb(248, 248, 8)),
                         PixelBuffer(480, 20, colors::black));
    pose(Pose::weaponHit, 2);
    quietTick(rig);
    EXPECT_EQ(shown(), cellColour(12, 2));
    EXPECT_EQ(now(), Shown(Pose::hitReel, 1));
    for (int i = 0; i < 3; ++i) {
        quietTick(rig);
        EXPECT_EQ(shown(), cellColour(11, 1));
        EXPECT_EQ(now(), Shown(Pose::hitReel, 1));
    }
}

TEST_F(PoseEngine, DrawingShowsThePoseBeforeTheFrameStepThenTheBarOverIt)
{
    rig.pet.MBSprite1.setBuildSprites(false);
    rig.pet.setupSprites(colouredPetSheet(), PixelBuffer(38, 37, rgb(248, 248, 8)),
                         PixelBuffer(480, 20, colors::black));
    pose(Pose::sitDown, 1);
    rig.pet.petX = -40;
    rig.host.changed.clear();
    quietTick(rig);
    EXPECT_EQ(shown(), cellColour(6, 1));
    EXPECT_EQ(now(), Shown(Pose::sitDown, 2));
    ASSERT_EQ(rig.host.changed.size(), 2u);
    EXPECT_EQ(rig.host.changed[0], (Rect{0, 24, 173, 175}));  // the pet, clipped to the window
    EXPECT_EQ(rig.host.changed[1], (Rect{0, 20, 173, 20}));   // then the bar
    EXPECT_EQ(rig.pet.surface.pixel(5, 30), colors::black) << "the bar covers the pet's top rows";
    EXPECT_EQ(rig.pet.surface.pixel(5, 40), cellColour(6, 1));
}

TEST_F(PoseEngine, OncePoseRunsForwardRestsOnFrame3AndGivesWayAtOnceToAPoseSetBetweenTicks)
{
    pose(Pose::sitDown, 1);
    std::vector<Shown> seen;
    for (int i = 0; i < 3; ++i) {
        quietTick(rig);
        seen.push_back(now());
    }
    EXPECT_EQ(seen, (std::vector<Shown>{{Pose::sitDown, 2}, {Pose::sitDown, 3}, {Pose::sitDown, 3}}));
    // A button or the message tick picks a new pose between two ticks: no rewind.
    rig.pet.MBSprite1.setCurrentStrip(Pose::walkRight);
    quietTick(rig);
    EXPECT_EQ(rig.pet.poseRewind, 0);
    EXPECT_EQ(now(), Shown(Pose::walkRight, 1));
    EXPECT_EQ(rig.pet.petX, 15) << "frame 3 of the walk stepped";
}

struct GestureCase {
    const char* what;
    int32_t popular, health, selfsuf;
    int32_t gestureRoll;     // Random(25)
    int32_t popularityRoll;  // Random(300), -1 when it must not be drawn
    int32_t rulerRoll;       // Random(900) of a pet that feeds himself, -1 when not drawn
    bool points;
};

TEST_F(PoseEngine, PleasedGesturesPointOnlyWhenEveryEarlierConditionHolds)
{
    const GestureCase cases[] = {
        {"no gesture roll: popularity is not drawn", 40, 60, 0, 1, -1, -1, false},
        {"popularity above the roll plus 35", 40, 60, 0, 0, 4, -1, true},
        {"popularity equal to the roll plus 35", 40, 60, 0, 0, 5, -1, false},
        {"health of 50 is not enough", 40, 50, 0, 0, 4, -1, false},
        {"a pet feeding himself points on a roll of 1", 0, 100, 1, 1, -1, 1, true},
        {"a pet feeding himself, roll 0", 0, 100, 1, 1, -1, 0, false},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        pose(Pose::hitReel, 1);
        rig.pet.popular = c.popular;
        rig.pet.health = c.health;
        rig.pet.selfsuf = c.selfsuf;
        TickScript script = quiet();
        script.answer("pleased gesture", c.gestureRoll);
        if (c.popularityRoll >= 0)
            script.after("pleased gesture", "gesture popularity", 300, c.popularityRoll);
        if (c.rulerRoll >= 0)
            script.answer("ruler's gesture", c.rulerRoll);
        run(script);
        // A pose chosen by the tick starts at frame 1, although the step moved it on.
        EXPECT_EQ(now(), c.points ? Shown(Pose::pointing, 1) : Shown(Pose::hitReel, 1));
    }
}

} // namespace
} // namespace pm::test
