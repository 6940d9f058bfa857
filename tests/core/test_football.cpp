// Football in the life tick: the ball's flight, bounce and floor, the kick's
// speeds and the pose it brings (header, kick or neither), the end of a game
// and a game that a popular pet starts by itself.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::test {
namespace {

constexpr const char* earlierLine = "Earlier line, not yet replaced";

// A sober pet at home, its pose held so that no mood rolls are drawn, with
// the ball in play.
void inPlay(PetRig& rig, int32_t ballX, int32_t ballY, int32_t ballVX, int32_t ballVY)
{
    // The pet's own position and popularity are left as the rig has them, so a test that needs
    // other values sets them after this call and before ballTick.
    Ploxby& pet = rig.pet;
    pet.hunger = 50;
    pet.poseHold = 20;
    pet.voiceLine = earlierLine;
    pet.MBSprite1.setCurrentStrip(Pose::hitReel);
    pet.MBSprite1.setCurrentframe(1);
    pet.ballInPlay = true;
    pet.ballX = ballX;
    pet.ballY = ballY;
    pet.ballVX = ballVX;
    pet.ballVY = ballVY;
}

// One tick: football's own draws, then those of the frame stepping after it.
void ballTick(PetRig& rig, const Draws& football, const Draws& stepping = {})
{
    // Draws are queued as pairs of bound and result in the order the tick makes them. Football's
    // come after these three and before the frame stepping, so a new draw in the tick has to be
    // added here at its exact place.
    script(rig.random, {{800, 0}, {2700, 0}, {900, 1}});
    script(rig.random, football);
    script(rig.random, stepping);
    script(rig.random, {{50, 0}});
    // The tick makes this extra draw only below -20. The kick case at -21 needs it and the one at
    // -20 does not, so popularity must be set before ballTick is called.
    if (rig.pet.popular < -20)
        script(rig.random, {{40, 0}});
    script(rig.random, {{20000, 0}});
    rig.pet.anim();
    // Draws left over mean that the tick took a shorter path than the case expected, for example
    // that a kick did not happen.
    EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " scripted draws were not made";
}

struct FlightCase {
    int32_t y, vy, petX;
    int32_t yAfter, vyAfter;
    bool repaint;
};

TEST(FootballPlay, TheBallFliesBouncesAndIsKeptAboveTheFloor)
{
    // The ball moves first, then its speed changes, with 3 added for gravity. From y 132 at speed
    // 8 it reaches 140, turns to 5 - 8 = -3 and ends at 0. From 125 at 5 it reaches exactly 130,
    // does not bounce and ends at 5 + 3 = 8. In both cases where the ball is put back at 150 it
    // leaves the tick at speed -5.
    const FlightCase cases[] = {
        {132, 8, 0, 140, 0, true},     // bounces: 5 - 8 = -3, then gravity
        {125, 5, 0, 130, 8, true},     // at 130 it does not bounce yet
        {140, -2, 0, 138, 1, true},    // rising balls do not bounce
        {100, -5, 0, 95, -2, true},
        {145, 10, 0, 150, -5, true},   // bounces, then is put back on the floor
        {160, -5, 0, 150, -5, true},   // below the floor: back at 150
        {100, -5, -20, 95, -2, false}, // no repaint while the pet is well left of the ball
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + ", vy " + std::to_string(c.vy));
        PetRig rig;
        // Moving from 0 to 2 keeps the ball short of the kick and far from the left edge, so only
        // its height and vertical speed are under test.
        inPlay(rig, 0, c.y, 2, c.vy);
        rig.pet.petX = c.petX;
        ballTick(rig, {});
        EXPECT_EQ(rig.pet.ballX, 2);
        EXPECT_EQ(rig.pet.ballY, c.yAfter);
        EXPECT_EQ(rig.pet.ballVY, c.vyAfter);
        EXPECT_TRUE(rig.pet.ballInPlay);
        EXPECT_EQ(rig.host.repaints, c.repaint ? 1 : 0);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::hitReel);
        EXPECT_EQ(rig.pet.MBSprite1.Currentframe(), 1);
    }
}

struct KickCase {
    const char* name;
    int32_t popular;
    int32_t y;
    Draws draws;  // the kick's own draws
    int32_t vx, vy;
    std::string line;
};

TEST(FootballPlay, TheKickSendsTheBallBackFastUnlessPopularityIsMinus20)
{
    using lines::footballRemarks;
    // A kick sets the upward speed to the first draw out of 20 less 10, so 10 gives 0 and 19 gives
    // 9. A strong kick flies at -20 less the second draw out of 20: 19 gives -39, and the draw out
    // of 15 has no effect on it. A weak kick skips that second draw and flies at -5 less the draw
    // out of 15: 14 gives -19. Below height 120 on the screen, a 9 is replaced by -5. In the draw
    // out of 40, 17 still brings a remark and 18 does not.
    const KickCase cases[] = {
        {"slowest strong kick", 0, 100, {{15, 0}, {20, 10}, {20, 0}, {40, 18}}, -20, 0, earlierLine},
        {"fastest strong kick", 0, 100, {{15, 14}, {20, 0}, {20, 19}, {40, 17}}, -39, -10,
         std::string(footballRemarks[17])},
        {"weak kick at -20", -20, 100, {{15, 0}, {20, 19}, {40, 0}}, -5, 9,
         std::string(footballRemarks[0])},
        {"fastest weak kick", -20, 100, {{15, 14}, {20, 5}, {40, 39}}, -19, -5, earlierLine},
        {"-21 kicks strongly", -21, 100, {{15, 14}, {20, 5}, {20, 0}, {40, 39}}, -20, -5, earlierLine},
        {"a low ball going down is sent up", 0, 125, {{15, 0}, {20, 19}, {20, 0}, {40, 39}}, -20, -5,
         earlierLine},
        {"at 120 it is not", 0, 120, {{15, 0}, {20, 19}, {20, 0}, {40, 39}}, -20, 9, earlierLine},
    };
    for (const KickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        // With no vertical speed the ball is still at the height of the case when the kick is
        // judged, so the limit at 120 can be tested exactly.
        inPlay(rig, 47, c.y, 2, 0);  // at 49 the ball is past the pet's foot
        rig.pet.popular = c.popular;
        ballTick(rig, c.draws);
        EXPECT_EQ(rig.pet.ballX, 49);
        EXPECT_EQ(rig.pet.ballVX, c.vx);
        EXPECT_EQ(rig.pet.ballVY, c.vy);
        EXPECT_EQ(rig.pet.voiceLine, c.line);
        EXPECT_TRUE(rig.pet.ballInPlay);
    }
}

struct PoseCase {
    int32_t y;
    Draws stepping;
    Pose pose;
    int32_t petX;  // the kick pose walks the forward step back
};

TEST(FootballPlay, HeaderAboveFiftyKickBelowAndNeitherAtFifty)
{
    // y grows downwards, so 49 is above fifty and 51 below it. Only the header needs a stepping
    // draw, for its frame. At exactly 50 the ball is still sent back, with all of the kick's
    // draws, but the pose stays.
    const PoseCase cases[] = {
        {49, {{3, 1}}, Pose::header, 15},
        {50, {}, Pose::hitReel, 15},
        {51, {}, Pose::walkLeft, 0},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y));
        PetRig rig;
        inPlay(rig, 47, c.y, 2, 0);
        ballTick(rig, {{15, 0}, {20, 0}, {20, 0}, {40, 39}}, c.stepping);
        EXPECT_EQ(rig.pet.ballY, c.y);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(rig.pet.petX, c.petX);
    }
}

TEST(FootballPlay, TheKickThumpsOnlyWithSoundsOn)
{
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds ? "sounds on" : "sounds off");
        PetRig rig;
        // The file is there in both runs, so silence in the second one comes from the setting and
        // not from a missing sound.
        rig.dir.write("install/hit1.pbx", "RIFF");
        inPlay(rig, 47, 100, 2, 0);
        rig.pet.sounds = sounds;
        ballTick(rig, {{15, 0}, {20, 0}, {20, 0}, {40, 39}});
        if (sounds) {
            EXPECT_EQ(rig.pet.soundFile, "hit1.pbx");
            EXPECT_EQ(rig.effects.log,
                      (std::vector<std::string>{"open " + (rig.dir / "install" / "hit1.pbx").string(),
                                                "play wait", "close"}));
        } else {
            EXPECT_TRUE(rig.pet.soundFile.empty());
            EXPECT_TRUE(rig.effects.log.empty());
        }
    }
}

struct EndCase {
    const char* name;
    // Position and speed before the tick; the end of the game is judged after the ball has moved.
    int32_t x, vx;
    Draws draws;
    bool inPlayAfter;
    Pose pose;
};

TEST(FootballPlay, TheGameEndsWhenTheBallIsFarLeftAndStillGoingLeft)
{
    // From -40 at -20 the ball reaches -60, past -50, and the game ends. At -10 it reaches exactly
    // -50 and play goes on, and at -58 with a speed of 2 it is on its way back. When a game ends,
    // a 0 out of 6 brings a second draw that chooses between waving (0) and pointing (1); another
    // value leaves the ready pose.
    const EndCase cases[] = {
        {"ends, the pet points", -40, -20, {{6, 0}, {2, 1}}, false, Pose::pointing},
        {"ends, the pet waves", -40, -20, {{6, 0}, {2, 0}}, false, Pose::armsWave},
        {"ends, the pet stays ready", -40, -20, {{6, 1}}, false, Pose::hitReel},
        {"not yet past -50", -40, -10, {}, true, Pose::hitReel},
        {"far left but coming back", -60, 2, {}, true, Pose::hitReel},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        inPlay(rig, c.x, 100, c.vx, 0);
        ballTick(rig, c.draws);
        EXPECT_EQ(rig.pet.ballInPlay, c.inPlayAfter);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
    }
}

TEST(FootballPlay, AGameStartedByItselfAfterAnEndedGameEndsInTheSameTick)
{
    PetRig rig;
    Ploxby& pet = rig.pet;
    pet.hunger = 50;
    pet.popular = 36;
    pet.MBSprite1.setCurrentStrip(Pose::pointing);
    pet.MBSprite1.setCurrentframe(2);
    // Starting a game does not put the ball back, so it flies on from where the last one left it:
    // -80 - 20 = -100 and 100 - 5 = 95. That is past -50 and going left, which ends the new game
    // at once.
    pet.ballX = -80;
    pet.ballY = 100;
    pet.ballVX = -20;
    pet.ballVY = -5;
    TickScript tick = TickScript::quiet(pet, rig.clock.time);
    // 3 is not a hit for the draw at the end of the game, so the pet keeps the ready pose that the
    // new game gave it.
    tick.answer("football", 0).after("football", "end of game", 6, 3);
    tick.queueOn(rig.random);
    pet.anim();
    EXPECT_TRUE(rig.random.done());
    EXPECT_FALSE(pet.ballInPlay);
    EXPECT_EQ(pet.ballX, -100);
    EXPECT_EQ(pet.ballY, 95);
    EXPECT_EQ(rig.host.repaints, 1);
    EXPECT_EQ(pet.MBSprite1.CurrentPose(), Pose::hitReel);

    // 35 is the highest popularity at which the roll is not made, one below the 36 used above.
    PetRig lessLoved;
    lessLoved.pet.hunger = 50;
    lessLoved.pet.popular = 35;
    EXPECT_FALSE(TickScript::quiet(lessLoved.pet, lessLoved.clock.time).has("football"));
    quietTick(lessLoved);
    EXPECT_FALSE(lessLoved.pet.ballInPlay);
}

} // namespace
} // namespace pm::test
