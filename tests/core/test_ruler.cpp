// Rule and death in the life tick: the self-made ruler's rise, self-feeding,
// slogans and death; death by health; the resurrection question with its two
// answers and the ticks that run while it is open; laments; and the ending of
// a pet that has lost the public.
#include "pet/Lines.h"
#include "platform/IniFile.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pm::test {
namespace {

constexpr const char* earlierLine = "Earlier line, not yet replaced";
constexpr const char* question = "Your Pimbo Ploxby has died.  Do you wish to resurrect him?";

void restingPet(PetRig& rig)
{
    rig.pet.hunger = 50;
    rig.pet.voiceLine = earlierLine;
    rig.pet.MBSprite1.setCurrentStrip(Pose::hitReel);
    rig.pet.MBSprite1.setCurrentframe(1);
}

std::array<int32_t, 6> scores(const Ploxby& pet)
{
    return {pet.social, pet.environment, pet.defence, pet.general, pet.economic, pet.europe};
}

// The draws of a tick of a sober pet at home, neither ruler nor loved nor
// hated, with no pose held: they are the same whether it is dead or alive.
const Draws plainTick = {{800, 0}, {2700, 0}, {25, 1}, {40, 0},
                         {50, 0},  {900, 1},  {50, 0}, {20000, 0}};

// --- the self-made ruler ------------------------------------------------------------------

TEST(SelfMadeRuler, RisingToTwoSetsEveryScoreToPlusOrMinus32)
{
    PetRig rig;
    restingPet(rig);
    Ploxby& pet = rig.pet;
    pet.popular = 49;
    pet.social = pet.environment = pet.defence = pet.general = pet.economic = pet.europe = 5;

    // The first rise: he feeds himself, and the ruler's rolls begin at once.
    run(rig, tickOf(rig)
                 .answer("rise", 1)
                 .after("rise", "self-feeding", 50, 0)
                 .after("self-feeding", "slogan", 65000, 0));
    EXPECT_EQ(pet.selfsuf, 1);
    EXPECT_EQ(pet.voiceLine, "I have decided to relieve you of the burden of providing food for me.  "
                             "From now on I will feed myself!");
    EXPECT_EQ(scores(pet), (std::array<int32_t, 6>{5, 5, 5, 5, 5, 5}));

    // The second: he takes control; social, environment, defence, general,
    // economic and europe are drawn in that order.
    TickScript second = tickOf(rig).answer("rise", 1);
    const int32_t rolls[6] = {0, 1, 1, 0, 0, 1};
    std::string previous = "rise";
    for (int i = 0; i < 6; ++i) {
        const std::string name = "score " + std::to_string(i);
        second.after(previous, name, 2, rolls[i]);
        previous = name;
    }
    run(rig, second);
    EXPECT_EQ(pet.selfsuf, 2);
    EXPECT_EQ(pet.voiceLine, "Now I`m in control, I can now start putting into place my real policies!");
    EXPECT_EQ(scores(pet), (std::array<int32_t, 6>{-32, 32, 32, -32, -32, 32}));

    // The third rise takes no scores.
    run(rig, tickOf(rig).answer("rise", 1));
    EXPECT_EQ(pet.selfsuf, 3);
    EXPECT_EQ(scores(pet), (std::array<int32_t, 6>{-32, 32, 32, -32, -32, 32}));

    PetRig merelyAdored;
    restingPet(merelyAdored);
    merelyAdored.pet.popular = 48;
    EXPECT_FALSE(tickOf(merelyAdored).has("rise"));
    quietTick(merelyAdored);
}

struct FeedCase {
    int32_t hunger;
    int32_t roll;
    Draws which;
    Pose pose;
    int16_t poseHold;
};

TEST(SelfMadeRuler, AHungryRulerFeedsHimself)
{
    const FeedCase cases[] = {
        {60, 1, {{2, 0}}, Pose::handToMouth, 4},
        {60, 1, {{2, 1}}, Pose::handsToMouth, 4},
        {50, 1, {}, Pose::hitReel, 0},
        {60, 0, {}, Pose::hitReel, 0},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE("hunger " + std::to_string(c.hunger) + ", roll " + std::to_string(c.roll));
        PetRig rig;
        restingPet(rig);
        rig.pet.selfsuf = 1;
        rig.pet.hunger = c.hunger;
        rig.pet.poseRewind = 1;  // a rewind in progress is dropped by the meal
        rig.pet.rewindTarget = Pose::hitReel;
        TickScript tick = tickOf(rig).answer("self-feeding", c.roll);
        if (!c.which.empty())
            tick.after("self-feeding", "which hand", 2, c.which.front().second);
        run(rig, tick);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), c.pose);
        EXPECT_EQ(rig.pet.poseHold, c.poseHold);
        EXPECT_EQ(rig.pet.poseRewind, 0);
    }
}

TEST(SelfMadeRuler, SlogansForSixPicksOfFifteen)
{
    for (int32_t pick : {0, 5, 6, 14}) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        PetRig rig;
        restingPet(rig);
        rig.pet.selfsuf = 2;
        run(rig, tickOf(rig).answer("slogan", 1).after("slogan", "slogan pick", 15, pick));
        EXPECT_EQ(rig.pet.voiceLine,
                  pick <= 5 ? std::string(lines::slogans[static_cast<std::size_t>(pick)]) : earlierLine);
    }
}

// A ruler at 4, sober and at home, popularity 0, no pose held, hunger 50.
const Draws rulerUpToDeath = {{800, 0}, {2700, 0}, {25, 1}, {900, 0}, {40, 0},
                              {50, 0},  {50, 0},   {65000, 0}};

TEST(SelfMadeRuler, TheRulerDiesAndANestedTickAsksNoSecondQuestion)
{
    PetRig rig;
    restingPet(rig);
    Ploxby& pet = rig.pet;
    pet.selfsuf = 4;

    script(rig.random, rulerUpToDeath);
    script(rig.random, {{7, 1}, {900, 1}});
    // The nested tick: the same rolls, but no death roll while the question is open.
    script(rig.random, rulerUpToDeath);
    script(rig.random, {{900, 1}, {50, 0}, {20000, 0}});
    // The rest of the first tick.
    script(rig.random, {{50, 0}, {20000, 0}});

    std::string lineAfterNestedTick;
    int depth = 0;  // a second question must not start a third tick
    rig.host.onQuestion = [&] {
        if (depth++ > 0)
            return true;
        pet.voiceLine = "Order!  Order!";  // as a button would
        pet.anim();
        lineAfterNestedTick = pet.voiceLine.str();
        return true;
    };
    pet.anim();
    EXPECT_TRUE(rig.random.done());
    ASSERT_EQ(rig.host.questions.size(), 1u);
    EXPECT_EQ(rig.host.questions[0].first, "Message Box");
    EXPECT_EQ(rig.host.questions[0].second, question);
    EXPECT_EQ(pet.deathNotice, "PIMBO PLOXBY`S HEAD HAS EXPLODED");
    EXPECT_EQ(lineAfterNestedTick, "PIMBO PLOXBY`S HEAD HAS EXPLODED");
    EXPECT_EQ(pet.selfsuf, 0);
    EXPECT_FALSE(pet.dead);
    EXPECT_FALSE(pet.resurrectPending);
}

TEST(SelfMadeRuler, ARulerAwayOnATripDiesAgainEveryTickAndIsAskedAboutLater)
{
    PetRig rig;
    restingPet(rig);
    rig.pet.selfsuf = 4;
    rig.pet.awayOnTrip = true;
    for (int32_t notice : {0, 6}) {
        script(rig.random, rulerUpToDeath);
        script(rig.random, {{7, notice}, {40, 1}, {50, 0}, {20000, 0}});
        rig.pet.anim();
        EXPECT_TRUE(rig.random.done());
        EXPECT_TRUE(rig.pet.dead);
        EXPECT_EQ(rig.pet.voiceLine, lines::rulerDeathNotices[static_cast<std::size_t>(notice)]);
        EXPECT_EQ(rig.pet.MBSprite1.CurrentPose(), Pose::walkRight);
    }
    EXPECT_TRUE(rig.host.questions.empty());
}

// --- death and the question ------------------------------------------------------------------

TEST(Resurrection, AFirstRunWithoutThePetsKeysDiesAndAsksAtTheFirstTick)
{
    PetRig rig;
    startPet(rig, "[Configuration]\nName=Pimbo Ploxby\n");
    const std::string greeting = rig.pet.voiceLine.str();
    ASSERT_EQ(rig.pet.health, -1);
    ASSERT_EQ(rig.pet.hunger, -1);

    int32_t hungerWhenAsked = 99;
    Pose poseWhenAsked{};
    int16_t frameWhenAsked = 0;
    rig.host.onQuestion = [&] {
        hungerWhenAsked = rig.pet.hunger;
        poseWhenAsked = rig.pet.MBSprite1.CurrentPose();
        frameWhenAsked = rig.pet.MBSprite1.Currentframe();
        return true;
    };
    script(rig.random, plainTick);
    rig.pet.anim();
    EXPECT_TRUE(rig.random.done());
    ASSERT_EQ(rig.host.questions.size(), 1u);
    EXPECT_EQ(hungerWhenAsked, 0);
    EXPECT_EQ(poseWhenAsked, Pose::collapse);
    EXPECT_EQ(frameWhenAsked, 3);
    EXPECT_EQ(rig.pet.deathNotice, greeting);
}

TEST(Resurrection, YesRevivesNoSavesADeadPetAndQuits)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        PetRig rig;
        restingPet(rig);
        Ploxby& pet = rig.pet;
        pet.health = -3;
        pet.hunger = 30;
        pet.popular = 10;
        pet.selfsuf = 3;
        pet.drunkenness = 2;
        pet.social = pet.environment = pet.defence = pet.general = pet.economic = pet.europe = 7;
        rig.host.answer = yes;
        script(rig.random, {{800, 0}, {2700, 0}, {25, 1}, {900, 0}, {40, 0}, {50, 0},  // mood
                            {50, 0}, {65000, 0},                                      // ruler
                            {300, 1},                                                 // sobering
                            {900, 1}, {50, 0}, {20000, 0}});
        pet.anim();
        EXPECT_TRUE(rig.random.done());
        ASSERT_EQ(rig.host.questions.size(), 1u);
        EXPECT_EQ(pet.health, yes ? 100 : 0);
        EXPECT_EQ(pet.popular, 0);
        EXPECT_EQ(pet.hunger, 90);
        EXPECT_EQ(pet.selfsuf, 0);
        EXPECT_EQ(pet.drunkenness, 0);
        EXPECT_EQ(scores(pet), (std::array<int32_t, 6>{}));
        EXPECT_FALSE(pet.dead);
        EXPECT_FALSE(pet.resurrectPending);
        EXPECT_EQ(rig.host.quits, yes ? 0 : 1);
        if (yes) {
            EXPECT_FALSE(std::filesystem::exists(rig.dir / "pimbo.INI"));
            continue;
        }
        const IniFile saved(rig.dir / "pimbo.INI");
        EXPECT_EQ(saved.ReadInteger("pimbo1", "health", -99), 0);
        EXPECT_EQ(saved.ReadInteger("pimbo1", "hunger", -99), 90);
        EXPECT_EQ(saved.ReadInteger("pimbo1", "popular", -99), 0);
        EXPECT_EQ(saved.ReadInteger("pimbo1", "selfsuf", -99), 0);
        EXPECT_EQ(saved.ReadInteger("pimbo1", "europe", -99), 0);

        // Every later start asks again at the first tick.
        PetRig later;
        startPet(later, rig.settings());
        script(later.random, plainTick);
        later.pet.anim();
        EXPECT_TRUE(later.random.done());
        EXPECT_EQ(later.host.questions.size(), 1u);
    }
}

TEST(Resurrection, HealthBelowZeroLaterInTheTickKillsAndTheQuestionComesNextTick)
{
    PetRig rig;
    Ploxby& pet = rig.pet;
    pet.voiceLine = earlierLine;
    pet.MBSprite1.setCurrentStrip(Pose::handToMouth);
    pet.MBSprite1.setCurrentframe(3);
    pet.hunger = 15;
    pet.health = 3;
    run(rig, tickOf(rig));  // a bite when nearly full: health 3 - 5
    EXPECT_EQ(pet.health, -2);
    EXPECT_TRUE(pet.dead);
    EXPECT_TRUE(rig.host.questions.empty());

    // Lying down is a change away from the eating pose, which would be played
    // back first; a dead pet lies flat at once instead.
    script(rig.random, plainTick);
    pet.anim();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(pet.poseRewind, 0);
    EXPECT_EQ(rig.host.questions.size(), 1u);
}

// Whatever pose he dies in, the question does not wait for a button or a trip.
TEST(Resurrection, APetDyingInAnyOncePoseIsAskedInThatTick)
{
    for (Pose pose : {Pose::handToMouth, Pose::handsToMouth, Pose::reading, Pose::sitDown}) {
        for (int16_t frame : {1, 2, 3}) {
            SCOPED_TRACE(std::string(poseName(pose)) + " frame " + std::to_string(frame));
            PetRig rig;
            rig.pet.voiceLine = earlierLine;
            rig.pet.MBSprite1.setCurrentStrip(pose);
            rig.pet.MBSprite1.setCurrentframe(frame);
            rig.pet.health = -1;
            script(rig.random, plainTick);
            rig.pet.anim();
            EXPECT_TRUE(rig.random.done());
            EXPECT_EQ(rig.host.questions.size(), 1u);
        }
    }
}

// A launcher ending that comes in a tick nested in the question ends the run
// there: the question closes unanswered (as No) and nothing more is changed
// or saved after the ending's own save.
TEST(Resurrection, ARunEndedWhileTheQuestionIsOpenSavesOnceAndIgnoresTheClosedQuestion)
{
    PetRig rig;
    rig.clock.set(10, 2, 50);
    startPet(rig, "[pimbo1]\nhealth=-1\npopular=4\nhunger=50\nselfsuf=0\nloader=1\nnewsb=1\n");
    rig.random.allowUnscripted(1);  // no draw of this seed's first ones sends him on a trip
    rig.host.onQuestion = [&] {
        rig.clock.set(10, 3, 1);
        rig.pet.anim();  // reads 10:03
        rig.pet.anim();  // ends the run: saves and quits
        EXPECT_EQ(rig.host.quits, 1);
        rig.pet.popular = 33;  // whatever happens after the ending's save stays unsaved
        return false;          // the ending closes the question like No
    };
    rig.pet.anim();
    ASSERT_EQ(rig.host.questions.size(), 1u);
    EXPECT_EQ(rig.host.quits, 1);
    EXPECT_TRUE(rig.pet.resurrectPending) << "the closed question was taken for an answer";
    IniFile::clearCache();
    const IniFile saved(rig.dir / "pimbo.INI");
    EXPECT_EQ(saved.ReadInteger("pimbo1", "health", 99), -1);
    EXPECT_EQ(saved.ReadInteger("pimbo1", "popular", 99), 4);
    EXPECT_EQ(saved.ReadInteger("pimbo1", "running", 99), 0);

    // A run already ending asks nothing more.
    rig.pet.resurrectPending = false;
    rig.pet.anim();
    EXPECT_EQ(rig.host.questions.size(), 1u);
    EXPECT_EQ(rig.host.quits, 1);
}

// --- a save the system refuses ----------------------------------------------------------------

void makeReadOnly(const PetRig& rig)
{
    std::filesystem::permissions(rig.dir / "pimbo.INI", std::filesystem::perms::owner_read);
}

TEST(RefusedSave, TheRunStillEndsAfterTheRefusalIsReported)
{
    struct Case {
        const char* name;
        std::string settings;
        bool answer;
    };
    const Case cases[] = {
        {"news briefing over", "[pimbo1]\nhealth=100\nhunger=50\nloader=1\nnewsb=1\n", true},
        {"No to the question", "[pimbo1]\nhealth=-1\nhunger=50\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        rig.clock.set(10, 5);
        startPet(rig, c.settings);
        rig.random.allowUnscripted(1);
        rig.host.answer = c.answer;
        makeReadOnly(rig);
        const std::string before = rig.settings();
        rig.pet.anim();
        EXPECT_EQ(rig.host.quits, 1);
        ASSERT_EQ(rig.host.errors.size(), 1u);
        EXPECT_EQ(rig.host.errors[0].rfind("Pocketmin could not save Pimbo Ploxby: ", 0), 0u)
            << rig.host.errors[0];
        EXPECT_EQ(rig.settings(), before);
    }
}

TEST(RefusedSave, ClosingAsksWhetherToQuitWithoutSavingAndLeavesTheFileAsItWas)
{
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "Yes" : "No");
        PetRig rig;
        startPet(rig, "[pimbo1]\nhealth=80\nhunger=50\n");
        rig.pet.health = 12;
        makeReadOnly(rig);
        const std::string before = rig.settings();
        rig.host.confirmAnswer = quit;
        EXPECT_EQ(rig.pet.closy(), quit);
        ASSERT_EQ(rig.host.confirmations.size(), 1u);
        const std::string& text = rig.host.confirmations[0].second;
        EXPECT_EQ(text.rfind("Pocketmin could not save Pimbo Ploxby: ", 0), 0u) << text;
        EXPECT_NE(text.find("ermission denied"), std::string::npos) << "the system's reason";
        EXPECT_TRUE(text.ends_with(". Quit without saving?")) << text;
        EXPECT_EQ(rig.settings(), before);
    }
    PetRig rig;
    startPet(rig, "[pimbo1]\nhealth=80\nhunger=50\n");
    EXPECT_TRUE(rig.pet.closy());
    EXPECT_TRUE(rig.host.confirmations.empty());
}

// --- laments and the popularity ending --------------------------------------------------------

TEST(Laments, AHatedPetLamentsForSixPicksOfFifteen)
{
    for (int32_t pick : {0, 5, 6, 14}) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        PetRig rig;
        restingPet(rig);
        rig.pet.popular = -31;
        run(rig, tickOf(rig).answer("lament", 1).after("lament", "lament pick", 15, pick));
        EXPECT_EQ(rig.pet.voiceLine,
                  pick <= 5 ? std::string(lines::laments[static_cast<std::size_t>(pick)]) : earlierLine);
    }
    PetRig merelyDisliked;
    restingPet(merelyDisliked);
    merelyDisliked.pet.popular = -30;
    EXPECT_FALSE(tickOf(merelyDisliked).has("lament"));
    quietTick(merelyDisliked);
}

// A pet at popularity -51, no pose held: binge, unpopular statement and lament
// rolls join the plain tick's.
const Draws hatedTickBeforeEnding = {{800, 0}, {2700, 0}, {25, 1},    {40, 0},    {50, 0}, {10000, 1},
                                     {900, 1}, {50, 0},   {40, 0},    {20000, 0}, {20000, 0}};

TEST(PopularityEnding, TheNoticeIsShownAtOnceOnSilver)
{
    const std::pair<int32_t, std::string> cases[] = {
        {0, "I hereby tender my resignation as Prime Minister and leader of the Labour Party"},
        {8, "I resign"},
        {10, "PIMBO PLOXBY LIVED FOR PUBLIC ADORATION.  WITHOUT IT HE HAS WITHERED AND DIED"},
        {11, earlierLine},
        {14, earlierLine},
    };
    for (const auto& [pick, notice] : cases) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        PetRig rig;
        restingPet(rig);
        rig.pet.popular = -51;
        script(rig.random, hatedTickBeforeEnding);
        script(rig.random, {{15, pick}});
        rig.pet.anim();
        EXPECT_TRUE(rig.random.done());
        EXPECT_TRUE(rig.pet.dead);
        EXPECT_EQ(rig.host.shownCaption, notice);
        EXPECT_EQ(rig.host.shownColour, colors::silver);
        EXPECT_TRUE(rig.host.questions.empty());
    }

    PetRig notYet;
    restingPet(notYet);
    notYet.pet.popular = -50;
    quietTick(notYet);
    EXPECT_FALSE(notYet.pet.dead);
}

TEST(PopularityEnding, TheQuestionFollowsAndANestedTickKeepsTheNoticeWithoutEndingAgain)
{
    PetRig rig;
    restingPet(rig);
    Ploxby& pet = rig.pet;
    pet.popular = -51;
    script(rig.random, hatedTickBeforeEnding);
    script(rig.random, {{15, 9}});
    pet.anim();
    ASSERT_TRUE(pet.dead);
    const std::string notice = "THE PRIME MINISTER HAS BEEN ASSASSINATED";
    ASSERT_EQ(rig.host.shownCaption, notice);

    // The next tick asks. Inside the question a tick and a message tick run:
    // no second question, no second ending (no roll of 15), the notice stays.
    script(rig.random, {{800, 0}, {2700, 0}, {25, 1}, {40, 0}, {50, 0}, {10000, 1}, {900, 1}});
    script(rig.random, hatedTickBeforeEnding);
    script(rig.random, {{5, 0}, {5, 0}, {5, 0}, {5, 0}});  // the message tick's pose rolls
    script(rig.random, {{50, 0}, {20000, 0}});           // popularity 0 after Yes
    std::string captionWhileOpen;
    int depth = 0;  // a second question must not start a third tick
    rig.host.onQuestion = [&] {
        if (depth++ > 0)
            return true;
        pet.voiceLine = "Order!  Order!";
        pet.anim();
        pet.mess();
        captionWhileOpen = rig.host.shownCaption;
        return true;
    };
    pet.anim();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.host.questions.size(), 1u);
    EXPECT_EQ(pet.deathNotice, notice);
    EXPECT_EQ(captionWhileOpen, notice);
    EXPECT_FALSE(pet.dead);
    EXPECT_EQ(pet.popular, 0);
}

} // namespace
} // namespace pm::test
