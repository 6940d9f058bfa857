// Punishment with the fist and the three weapons, and the pet's reaction to the
// mouse: the hit pose and its sound, damage and death, last words, U-turns,
// the immune ruler, and walking towards or cowering from the pointer.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/Statements.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pm::test {
namespace {

// The draws of a punishment with sounds off, up to the U-turn test: the
// recoil frame, the pain line and the nine last-words rolls (those listed
// succeed).
Draws punchDraws(int32_t frameDraw, int32_t painPick, const std::set<int>& successfulRolls = {})
{
    // This fits only while sounds are off: with them on, a further roll of 2 for the sound comes
    // between these two, so such tests write their scripts out.
    Draws draws = {{2, frameDraw}, {19, painPick}};
    // All nine rolls are made at any health; health only decides whether a success counts. Rolls
    // are numbered from 1, the entries of lines::lastWords from 0.
    for (int roll = 1; roll <= 9; ++roll)
        draws.push_back({10, successfulRolls.count(roll) ? 1 : 0});
    return draws;
}

class DisciplineTest : public ::testing::Test {
protected:
    DisciplineTest()
    {
        pet.shownStatement = "******";
        // The sound files must exist under the install directory for the tests that turn sounds
        // on.
        for (const char* name : {"hit1.pbx", "hit2.pbx", "laser.pbx", "frt.pbx"})
            rig.dir.write(std::string("install/") + name, "RIFF");
    }
    std::string installed(const std::string& name) const { return (rig.dir / "install" / name).string(); }

    PetRig rig;
    // Declared after rig because it refers into it, and members are initialised in that order.
    Ploxby& pet = rig.pet;
};

TEST_F(DisciplineTest, PunchHurtsRecoilsAndProtestsOnBlack)
{
    pet.MBSprite1.setCurrentStrip(Pose::sitDown);
    // The fist's recoil frame is 2 plus the first roll, so the 1 here gives frame 3.
    script(rig.random, punchDraws(1, 4));
    pet.pain();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(pet.health, 90);
    EXPECT_EQ(pet.popular, -5);
    EXPECT_FALSE(pet.dead);
    EXPECT_EQ(pet.MBSprite1.CurrentPose(), Pose::hitReel);
    EXPECT_EQ(pet.MBSprite1.Currentframe(), 3);
    EXPECT_EQ(pet.poseHold, 5);
    EXPECT_EQ(rig.host.shownCaption, lines::painLines[4]);
    EXPECT_EQ(rig.host.shownColour, colors::black);
    EXPECT_TRUE(rig.effects.log.empty());
}

// Signed overflow is undefined in C++, so the subtraction has to be done in a way that wraps.
// INT32_MIN - 10 becomes INT32_MAX - 9, and INT32_MIN + 2 - 5 becomes INT32_MAX - 2. Death and the
// U-turn are judged on the wrapped values: the pet lives, and no U-turn roll is in the script.
TEST_F(DisciplineTest, APunchAtTheLowestHealthWrapsAroundAt32Bits)
{
    pet.health = INT32_MIN;
    pet.popular = INT32_MIN + 2;
    script(rig.random, punchDraws(1, 4));
    pet.pain();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(pet.health, INT32_MAX - 9);
    EXPECT_EQ(pet.popular, INT32_MAX - 2);
    EXPECT_FALSE(pet.dead);
}

struct WeaponCase {
    const char* name;
    std::function<void(Ploxby&)> click;
    // Result of the sound roll. It chooses between the two punch sounds for the fist; the laser
    // makes the same roll but keeps its own sound.
    int32_t soundDraw;
    Pose pose;
    int16_t frame;
    const char* sound;
};

TEST_F(DisciplineTest, EachWeaponShowsItsHitAndSoundAndDoesTheSameDamage)
{
    const WeaponCase cases[] = {
        {"fist, first punch sound", [](Ploxby& p) { p.pain(); }, 0, Pose::hitReel, 2, "hit1.pbx"},
        {"fist, second punch sound", [](Ploxby& p) { p.pain(); }, 1, Pose::hitReel, 2, "hit2.pbx"},
        {"laser", [](Ploxby& p) { p.lazer(); }, 0, Pose::weaponHit, 1, "laser.pbx"},
        {"bomb", [](Ploxby& p) { p.bom(); }, 1, Pose::weaponHit, 2, "hit2.pbx"},
        {"dump", [](Ploxby& p) { p.shit(); }, 0, Pose::weaponHit, 3, "frt.pbx"},
    };
    pet.sounds = true;
    for (const WeaponCase& c : cases) {
        SCOPED_TRACE(c.name);
        pet.health = 100;
        pet.popular = 0;
        rig.effects.log.clear();
        // The recoil roll is made for the weapons too, although their frame is fixed by the
        // weapon, so one script serves all cases.
        script(rig.random, {{2, 0}, {2, c.soundDraw}, {19, 0}});
        for (int roll = 1; roll <= 9; ++roll)
            rig.random.expect(10, 0);
        c.click(pet);
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(pet.MBSprite1.Currentframe(), c.frame);
        const std::vector<std::string> played = {"open " + installed(c.sound), "play wait", "close"};
        EXPECT_EQ(rig.effects.log, played);
        // Firing disarms: the next plain punch is a fist again.
        EXPECT_EQ(pet.weapon, 0);
        EXPECT_EQ(pet.health, 90);
        EXPECT_EQ(pet.popular, -5);
    }
}

TEST_F(DisciplineTest, HitPoseIsOnTheScreenBeforeTheSoundAndDamageComesAfter)
{
    pet.sounds = true;
    pet.petX = 20;
    const Pixel sheetColour = rgb(248, 248, 8);  // the rig's plain pet sheet
    std::vector<Rect> drawnBeforeSound;
    // This and the next two start with values the checks below reject, so the test fails if the
    // callback never runs.
    Pixel petPixelDuringSound = 0;
    int32_t healthDuringSound = 0;
    int showsDuringSound = -1;
    rig.effects.duringPlay = [&] {
        drawnBeforeSound = rig.host.changed;
        petPixelDuringSound = pet.surface.pixel(30, 100);
        healthDuringSound = pet.health;
        showsDuringSound = rig.host.voiceShows;
    };
    // Without this check the pixel might have had the sheet's colour already, and finding it
    // during the sound would prove nothing.
    ASSERT_NE(pet.surface.pixel(30, 100), sheetColour);
    script(rig.random, {{2, 1}, {2, 0}, {19, 0}});
    for (int roll = 1; roll <= 9; ++roll)
        rig.random.expect(10, 0);
    pet.bom();
    EXPECT_TRUE(rig.random.done());

    // Fatal, because the elements are indexed right after it.
    ASSERT_EQ(drawnBeforeSound.size(), 2u);
    EXPECT_EQ(drawnBeforeSound[0].x, 20);  // the pet at (petX, 24)
    EXPECT_EQ(drawnBeforeSound[0].y, 24);
    EXPECT_FALSE(drawnBeforeSound[0].empty());
    EXPECT_EQ(drawnBeforeSound[1].x, 0);   // then the bar at (0, 20)
    EXPECT_EQ(drawnBeforeSound[1].y, 20);
    EXPECT_EQ(petPixelDuringSound, sheetColour);
    EXPECT_EQ(healthDuringSound, 100);
    EXPECT_EQ(showsDuringSound, 0);
    EXPECT_EQ(pet.health, 90);
    EXPECT_EQ(rig.host.voiceShows, 1);
}

struct LastWordsCase {
    int32_t healthBefore;
    std::set<int> successfulRolls;
    // Index into lines::lastWords, one less than the number of the winning roll.
    int lastWordsEntry;  // -1: the pain line stays
};

// Health is judged after the 10 points of damage. Rolls 1 to 3 count only below 10, rolls 4 and 9
// already below 20. From 25 the pet falls to 15, so with 3 and 4 successful only roll 4 counts and
// entry 3 is shown.
TEST_F(DisciplineTest, LastWordsCountOnlyWhileHealthIsLowAndTheLastSuccessWins)
{
    const LastWordsCase cases[] = {
        {5, {2, 7}, 6},       // falls to -5: both count, roll 7 is later
        {10, {}, -1},         // reaches 0
        {10, {1}, 0},         // 0 is below 10: the prayer
        {20, {1}, -1},        // 10 is not below 10
        {25, {1, 2, 3}, -1},  // 15: the near-death rolls do not count
        {25, {3, 4}, 3},
        {30, {9}, -1},        // 20 is not below 20
        {29, {9}, 8},
    };
    for (const LastWordsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.healthBefore);
        pet.health = c.healthBefore;
        // Reset so that each punch ends at -5; left to add up over the cases, popularity would
        // fall below -20 and ask for U-turn rolls that are not scripted.
        pet.popular = 0;
        pet.dead = false;
        script(rig.random, punchDraws(0, 11, c.successfulRolls));
        pet.pain();
        EXPECT_TRUE(rig.random.done());
        const std::string expected = c.lastWordsEntry < 0
            ? std::string(lines::painLines[11])
            : std::string(lines::lastWords[static_cast<std::size_t>(c.lastWordsEntry)]);
        EXPECT_EQ(rig.host.shownCaption, expected);
        EXPECT_EQ(rig.host.shownColour, colors::black);
        EXPECT_EQ(pet.health, c.healthBefore - 10);
    }
}

// The test for death is strictly below zero: 5 - 10 = -5 kills and the collapse at frame 1
// replaces the recoil, while 10 - 10 = 0 leaves the pet alive in frame 3. The pain line is shown
// either way.
TEST_F(DisciplineTest, PunchBelowZeroCollapsesAndKillsButZeroLeavesThatToTheLifeTick)
{
    const std::pair<int32_t, bool> cases[] = {{5, true}, {10, false}};
    for (const auto& [health, dies] : cases) {
        SCOPED_TRACE(health);
        pet.health = health;
        pet.dead = false;
        script(rig.random, punchDraws(1, 0));
        pet.pain();
        EXPECT_EQ(pet.dead, dies);
        EXPECT_EQ(pet.MBSprite1.CurrentPose(), dies ? Pose::collapse : Pose::hitReel);
        EXPECT_EQ(pet.MBSprite1.Currentframe(), dies ? 1 : 3);
        EXPECT_EQ(rig.host.shownCaption, lines::painLines[0]);
    }
    EXPECT_TRUE(rig.random.done());
}

struct UTurnCase {
    const char* name;
    const char* area;
    int32_t popularBefore;
    Draws uTurnDraws;
    std::string line;
    int32_t defenceAfter;
};

// The roll is made only if popularity after the punch is below -20: -16 falls to -21 and rolls,
// -15 falls to -20 and does not. Here a 0 succeeds, unlike the last-words rolls, where the
// scripted success is a 1. The U-turn reverses the sign of the area's score, so defence goes from
// 12 to -12.
TEST_F(DisciplineTest, DeeplyUnpopularPetUTurnsOnTheAreaOfTheLastStatement)
{
    const UTurnCase cases[] = {
        {"U-turn on defence", "defence", -16, {{10, 0}, {10, 0}},
         "I`ve had a radical change of mind on the subject of defence policy", -12},
        {"no statement yet: no area, no score", "", -16, {{10, 0}, {10, 0}},
         "I`ve had a radical change of mind on the subject of  policy", 12},
        {"another U-turn line", "defence", -30, {{10, 0}, {10, 4}},
         std::string(lines::uTurnLines[4].head), -12},
        {"the roll fails", "defence", -16, {{10, 1}}, std::string(lines::painLines[2]), 12},
        {"-20 is not unpopular enough to draw", "defence", -15, {}, std::string(lines::painLines[2]),
         12},
    };
    for (const UTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        pet.statementArea = c.area;
        pet.popular = c.popularBefore;
        pet.health = 100;
        // The other scores are not zero, as a wrongly reversed zero would go unnoticed.
        pet.social = pet.europe = pet.environment = pet.economic = pet.general = 7;
        pet.defence = 12;
        script(rig.random, punchDraws(0, 2));
        // Continues the script of the line before; the U-turn rolls come after the last-words
        // rolls.
        script(rig.random, c.uTurnDraws);
        pet.pain();
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.host.shownCaption, c.line);
        EXPECT_EQ(pet.defence, c.defenceAfter);
        for (const int32_t score : {pet.social, pet.europe, pet.environment, pet.economic, pet.general})
            EXPECT_EQ(score, 7);
    }
}

// The immune branch has to leave before anything else happens: no judging of the statement, no
// damage, no drawing, no sound. The weapon stays armed because it is cleared only by a hit.
TEST_F(DisciplineTest, ImmunePetOnlyMocksAndKeepsTheWeaponForLater)
{
    constexpr const char* statement = "Hedges shall be trimmed by order of the Cabinet";
    ASSERT_NO_FATAL_FAILURE(putStatementOnDisplay(rig, "environment", statement, -1));
    pet.showVoiceLine();
    pet.selfsuf = 2;
    pet.sounds = true;
    pet.health = 50;
    pet.popular = 10;
    pet.MBSprite1.setCurrentStrip(Pose::sitDown);
    pet.MBSprite1.setCurrentframe(2);
    // A single roll for the mocking line; a punishment would ask for many more.
    script(rig.random, {{15, 2}});
    pet.lazer();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.host.shownCaption, lines::immuneLines[2]);
    EXPECT_EQ(rig.host.shownColour, colors::black);  // the statement's display ends
    EXPECT_FALSE(pet.statementJudged);
    EXPECT_EQ(pet.environment, 0);
    EXPECT_EQ(pet.health, 50);
    EXPECT_EQ(pet.popular, 10);
    EXPECT_EQ(pet.MBSprite1.CurrentPose(), Pose::sitDown);
    EXPECT_EQ(pet.MBSprite1.Currentframe(), 2);
    EXPECT_TRUE(rig.host.changed.empty());
    EXPECT_TRUE(rig.effects.log.empty());
    EXPECT_EQ(pet.weapon, 1);

    // Resurrected, the pet can be hurt again: a plain punch still fires the laser.
    pet.selfsuf = 0;
    // The sound roll of 1 would mean the second punch sound for a fist, so hearing the laser shows
    // that the kept weapon decides.
    script(rig.random, {{2, 0}, {2, 1}, {19, 0}});
    for (int roll = 1; roll <= 9; ++roll)
        rig.random.expect(10, 0);
    pet.pain();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(pet.MBSprite1.CurrentPose(), Pose::weaponHit);
    EXPECT_EQ(pet.MBSprite1.Currentframe(), 1);
    EXPECT_EQ(rig.effects.log.front(), "open " + installed("laser.pbx"));
    EXPECT_EQ(pet.weapon, 0);
    EXPECT_EQ(pet.health, 40);
}

// --- the mouse ------------------------------------------------------------------------

struct CowerCase {
    const char* name;
    int32_t health, popular;
    int16_t mouseX;
    Draws draws;
    Pose pose;
    int16_t frame;
    int32_t popularAfter;
    std::string line;
};

// Following the pointer needs health above 60 and popularity above 0, cowering needs health below
// 30 and popularity below 0; a pet between the two makes no roll at all. The limits are tested
// from both sides, 61 against 60 and 29 against 30.
TEST_F(DisciplineTest, MouseDrawsAHealthyPetAndMakesAWeakHatedOneCower)
{
    constexpr const char* before = "Nothing to add";
    // A healthy pet first rolls out of 10, where 0 ignores the mouse, then out of 800, where a 1
    // adds a popularity point. A cowering one shows frame roll + 1 and rolls out of 1000 for a
    // plea: 5 picks an entry, while 0 and 10 leave the line alone.
    const CowerCase cases[] = {
        {"pointer exactly 150 to the right: no turn", 61, 1, 250, {{10, 1}, {800, 0}}, Pose::sitDown, 2, 1, before},
        {"pointer further right: walk right", 61, 1, 251, {{10, 5}, {800, 1}}, Pose::walkRight, 2, 2, before},
        {"pointer nearer: walk left", 100, 50, 249, {{10, 9}, {800, 2}}, Pose::walkLeft, 2, 50, before},
        {"far left of the window", 100, 50, -200, {{10, 9}, {800, 0}}, Pose::walkLeft, 2, 50, before},
        {"the one chance in ten to ignore it", 100, 50, 400, {{10, 0}}, Pose::sitDown, 2, 50, before},
        {"health 60 is not healthy enough", 60, 50, 400, {}, Pose::sitDown, 2, 50, before},
        {"popular 0 is not popular enough", 100, 0, 400, {}, Pose::sitDown, 2, 0, before},
        {"weak and hated: cowers and pleads", 29, -1, 0, {{3, 2}, {1000, 5}}, Pose::header, 3, -1,
         std::string(lines::coweringLines[5])},
        {"cowers, pick 0 says nothing", 29, -1, 0, {{3, 0}, {1000, 0}}, Pose::header, 1, -1, before},
        {"cowers, pick 10 says nothing", 0, -40, 0, {{3, 1}, {1000, 10}}, Pose::header, 2, -40, before},
        {"health 30 does not cower", 30, -1, 0, {}, Pose::sitDown, 2, -1, before},
    };
    // With the pet at 100 the turning point lies at 250, which is why the pointer is tried at 249,
    // 250 and 251.
    pet.petX = 100;
    for (const CowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        pet.health = c.health;
        pet.popular = c.popular;
        pet.voiceLine = before;
        pet.poseHold = 0;
        pet.MBSprite1.setCurrentStrip(Pose::sitDown);
        pet.MBSprite1.setCurrentframe(2);
        script(rig.random, c.draws);
        pet.cower(c.mouseX);
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(pet.MBSprite1.Currentframe(), c.frame);
        EXPECT_EQ(pet.popular, c.popularAfter);
        EXPECT_EQ(pet.voiceLine.str(), c.line);
        // Unlike a punch, neither walking nor cowering sets a hold on the pose.
        EXPECT_EQ(pet.poseHold, 0);
    }
    EXPECT_EQ(rig.host.voiceShows, 0);  // a cowering line waits for the message tick
}

} // namespace
} // namespace pm::test
