// Start-up of the pet: the creation values, loading and saving the pet through
// the settings file, and the greeting chosen with a fixed clock and scripted
// draws.
#include "pet/Lines.h"
#include "platform/IniFile.h"
#include "support/Fakes.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using pm::test::namedByPrint;

using namespace pm;
using pm::test::PetRig;
namespace fs = std::filesystem;

// Builds a new IniFile at each call, so a check does not lean on an object the test made earlier.
IniFile settingsOf(const PetRig& rig)
{
    return IniFile(rig.dir / "pimbo.INI");
}

// --- loder and saverr ---------------------------------------------------------------------

TEST(StartUp, WithoutASettingsFileLoadsTheDefaultsAndMarksTheRun)
{
    PetRig rig;
    // popular is -1 once loaded: the welcome, four draws for the unpopular
    // lines, and the afternoon's draw at 14:30.
    rig.random.expect(12, 0).expect(40, 5).expect(40, 5).expect(40, 5).expect(40, 5).expect(20, 5);
    rig.pet.stt();

    Ploxby& pet = rig.pet;
    // All ten scores share the default -1, which is also what makes the greeting take the draws
    // for an unpopular pet.
    for (int32_t field : {pet.health, pet.popular, pet.hunger, pet.selfsuf, pet.social,
                          pet.environment, pet.europe, pet.general, pet.economic, pet.defence})
        EXPECT_EQ(field, -1);
    EXPECT_TRUE(pet.startup);
    EXPECT_FALSE(pet.scsav || pet.newsb || pet.parl || pet.loader || pet.sounds);
    EXPECT_EQ(pet.savtim, 5);
    EXPECT_EQ(pet.randays, 1);
    // The whole file is compared: loading writes the two marks of the run but none of the defaults
    // it fell back on.
    EXPECT_EQ(rig.settings(), "[pimbo1]\nloader=0\nrunning=1\n");
    EXPECT_EQ(rig.host.shownCaption, "Hello there");
    EXPECT_EQ(rig.host.shownColour, colors::black);
    EXPECT_TRUE(rig.random.done());
}

TEST(StartUp, SetsTheCreationValuesAndReadsTheClockBeforeLoading)
{
    PetRig rig;
    // One value of each kind: 0x1F is hexadecimal for 31 (16 + 15), abc is no number, and the keys
    // left out fall back to -1. popular is given as 0 because the default -1 would add four draws
    // to the greeting.
    rig.writeSettings("[pimbo1]\nhealth=0x1F\npopular=0\nhunger=abc\nselfsuf=1\nloader=1\n");
    // Just after noon, an hour without a greeting of its own, so the single welcome draw below is
    // all that start-up may ask for.
    rig.clock.time = DateTime{2027, 3, 4, 12, 5, 6, 7};
    Ploxby& pet = rig.pet;
    // Leftovers that start-up must wipe.
    pet.complaintHunger = 40;
    pet.petX = 70;
    pet.dead = pet.resurrectPending = pet.ballInPlay = pet.awayOnTrip = true;
    // These two are true after start-up, so their leftovers are false, the other way round from
    // the flags above.
    pet.statementJudged = pet.backdropPending = false;
    pet.poseHold = pet.poseRewind = 3;
    pet.vetoOdds = pet.ballX = pet.ballY = pet.ballVX = pet.ballVY = pet.drunkenness = 9;
    pet.shownStatement = "old";
    rig.random.expect(12, 1);
    pet.stt();

    EXPECT_EQ(pet.health, 31);
    EXPECT_EQ(pet.popular, 0);
    EXPECT_EQ(pet.hunger, -1) << "a text that is no number reads as the default";
    EXPECT_EQ(pet.selfsuf, 1);
    EXPECT_TRUE(pet.loader);
    EXPECT_EQ(pet.complaintHunger, 0);
    EXPECT_EQ(pet.petX, 0);
    EXPECT_FALSE(pet.dead || pet.resurrectPending || pet.ballInPlay || pet.awayOnTrip);
    EXPECT_TRUE(pet.statementJudged && pet.backdropPending);
    EXPECT_EQ(pet.poseHold, 0);
    EXPECT_EQ(pet.poseRewind, 0);
    EXPECT_EQ(pet.vetoOdds, 0);
    // The ball does not start from zeros: position 0, 100 and speed 2, -5 replace the nines set
    // above.
    EXPECT_EQ(std::vector<int32_t>({pet.ballX, pet.ballY, pet.ballVX, pet.ballVY}),
              std::vector<int32_t>({0, 100, 2, -5}));
    EXPECT_EQ(pet.drunkenness, 0);
    EXPECT_EQ(pet.shownStatement, "******");
    EXPECT_EQ(std::vector<int>({pet.year, pet.month, pet.day, pet.hour, pet.minute, pet.second}),
              std::vector<int>({2027, 3, 4, 12, 5, 6}));
    EXPECT_EQ(pet.voiceLine, lines::welcome[1]);
    EXPECT_EQ(rig.host.shownCaption, lines::welcome[1]);
    // The default passed in is the opposite of what is expected, here and on the next check, so a
    // missing key fails instead of passing by its default.
    EXPECT_FALSE(settingsOf(rig).ReadBool("pimbo1", "loader", true));
    EXPECT_TRUE(settingsOf(rig).ReadBool("pimbo1", "running", false));
}

TEST(StartUp, TemplateLoadsAHealthyPetAndSurvivesASaveUnchanged)
{
    PetRig rig;
    // Works on a copy in the rig's folder, so the load and the save below do not write to the
    // template itself.
    fs::copy_file(POCKETMIN_TEMPLATE, rig.dir / "pimbo.INI");
    const std::string template_ = rig.settings();
    rig.pet.loder();

    const Ploxby& pet = rig.pet;
    EXPECT_EQ(pet.health, 100);
    // Only the range is checked, so the template may start with another hunger from 0 to 99
    // without breaking this test.
    EXPECT_GE(pet.hunger, 0);
    EXPECT_LT(pet.hunger, 100);
    EXPECT_EQ(pet.popular, 0);
    EXPECT_EQ(pet.selfsuf, 0);
    for (int32_t score : {pet.social, pet.environment, pet.europe, pet.general, pet.economic,
                          pet.defence})
        EXPECT_EQ(score, 0);
    EXPECT_TRUE(pet.startup);
    EXPECT_FALSE(pet.scsav || pet.newsb || pet.parl || pet.loader);

    // Only "running" moved; saving the same pet puts the template back byte for byte.
    EXPECT_TRUE(settingsOf(rig).ReadBool("pimbo1", "running", false));
    // The save sets running back to 0. For the text to match byte for byte, the template must
    // already hold each key that saverr writes, the name included; a key it lacked would be added.
    rig.pet.saverr();
    EXPECT_EQ(rig.settings(), template_);
}

TEST(StartUp, HexHealthLoadsAs31AndIsSavedAs31)
{
    PetRig rig;
    rig.writeSettings("[pimbo1]\nhealth=0x1F\n");
    rig.pet.loder();
    EXPECT_EQ(rig.pet.health, 31);
    rig.pet.saverr();
    // Read as text, because a number would be 31 in either notation: the save writes decimal and
    // does not keep the 0x1F of the file.
    EXPECT_EQ(settingsOf(rig).ReadString("pimbo1", "health", ""), "31");
    // A value that is in memory only, so the 31 after the next load can have come only from the
    // file.
    rig.pet.health = 5;
    rig.pet.loder();
    EXPECT_EQ(rig.pet.health, 31);
}

TEST(StartUp, SaverrWritesTheScoresTheNameAndNotRunningAndNothingElse)
{
    PetRig rig;
    // The flags here differ from those in memory further down, and the comment line and the second
    // section are there to show that a save leaves them in place.
    rig.writeSettings("[pimbo1]\nstartup=0\nscsav=1\nsounds=1\nloader=1\n; kept\n\n[title1]\n0=Minister\n");
    Ploxby& pet = rig.pet;
    pet.health = 80;
    // The lowest 32-bit value. Written directly it would be a minus sign before 2147483648, which
    // is itself too large for a 32-bit int.
    pet.popular = -2147483647 - 1;
    pet.hunger = 0;
    pet.selfsuf = 2;
    pet.social = 1;
    pet.environment = -2;
    pet.europe = 3;
    pet.general = -4;
    pet.economic = 5;
    pet.defence = 2147483647;
    pet.startup = true;  // the mode flags belong to the help window: never saved
    pet.scsav = false;
    pet.saverr();
    // New keys go below the last key of their section and above the comment line, in the order
    // saverr writes them. The section that was not there yet is added at the end, after a blank
    // line. startup stays 0 although it is true in memory.
    EXPECT_EQ(rig.settings(),
              "[pimbo1]\nstartup=0\nscsav=1\nsounds=1\nloader=1\n"
              "health=80\npopular=-2147483648\nhunger=0\nselfsuf=2\nsocial=1\nenvironment=-2\n"
              "europe=3\ngeneral=-4\neconomic=5\ndefence=2147483647\nrunning=0\n"
              "; kept\n\n[title1]\n0=Minister\n\n[Configuration]\nName=Pimbo Ploxby\n");
}

// What the help window relies on: loading again brings back the last save.
TEST(StartUp, LoderBringsBackTheLastSave)
{
    PetRig rig;
    Ploxby& pet = rig.pet;
    int32_t* scores[] = {&pet.health, &pet.popular, &pet.hunger, &pet.selfsuf, &pet.social,
                         &pet.environment, &pet.europe, &pet.general, &pet.economic, &pet.defence};
    // Gives ten different values from -33 to 57, none of them the default -1 or the 777 used
    // below, so two keys mixed up or one left out would show.
    for (int i = 0; i < 10; ++i)
        *scores[i] = 10 * i - 33;
    pet.saverr();
    for (int32_t* score : scores)
        *score = 777;
    pet.loder();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(*scores[i], 10 * i - 33) << "score " << i;
}

// The help window writes the modes and the sound; the pet takes those over and
// keeps what changed in him since the last save. The backdrop rule that
// follows is the old one: "loader" is read again, so the backdrop goes.
TEST(StartUp, HelpOkAppliesTheModesAndSoundAndKeepsThePet)
{
    PetRig rig;
    rig.writeSettings("[pimbo1]\nhealth=70\npopular=50\nscsav=1\nloader=1\nsounds=0\n");
    // The greeting of a popular pet makes several draws that do not matter here, so they are not
    // scripted.
    rig.random.allowUnscripted();
    rig.pet.stt();
    rig.host.backdropShown = true;
    // Changed in memory only: the file still says 70 and 50, so a plain reload after the help
    // window would lose both changes.
    rig.pet.health = 40;
    rig.pet.popular = 53;
    // Plays the part of the help window: it writes to the settings file while helpy is running, so
    // helpy has to read the new modes afterwards.
    rig.host.duringHelp = [&] {
        IniFile(rig.dir / "pimbo.INI")
            .write({{"pimbo1", "startup", "0"}, {"pimbo1", "newsb", "1"}, {"pimbo1", "randays", "9"},
                    {"pimbo1", "sounds", "1"}});
    };
    rig.pet.helpy();
    EXPECT_EQ(rig.host.helpVisits, 1);
    EXPECT_EQ(rig.pet.health, 40);
    EXPECT_EQ(rig.pet.popular, 53);
    EXPECT_TRUE(rig.pet.sounds);
    EXPECT_TRUE(rig.pet.newsb);
    EXPECT_FALSE(rig.pet.startup);
    EXPECT_EQ(rig.pet.randays, 9);
    // stt read the flag as 1 and wrote 0 back to the file, so the second reading gives false; the
    // backdrop is taken down and marked as pending again.
    EXPECT_FALSE(rig.pet.loader);
    EXPECT_FALSE(rig.host.backdropShown);
    EXPECT_TRUE(rig.pet.backdropPending);
    // The file still has the old health, so helpy kept the 40 in memory without saving it.
    EXPECT_EQ(settingsOf(rig).ReadInteger("pimbo1", "health", -1), 70);
}

TEST(StartUp, LauncherFlagHoldsForOneLoadOnly)
{
    PetRig rig;
    rig.writeSettings("[pimbo1]\nloader=1\n");
    // The load reads the 1 and at once writes loader=0, which is what the second load finds.
    rig.pet.loder();
    EXPECT_TRUE(rig.pet.loader);
    rig.pet.loder();
    EXPECT_FALSE(rig.pet.loader);
}

TEST(StartUp, MissingSoundsKeyKeepsTheValueInMemory)
{
    PetRig rig;
    rig.pet.loder();
    EXPECT_FALSE(rig.pet.sounds);
    rig.pet.sounds = true;
    // The file exists by now, made by the first load, but has no sounds key, so the true in memory
    // stays. The explicit 0 written below does replace it.
    rig.pet.loder();
    EXPECT_TRUE(rig.pet.sounds);
    rig.writeSettings("[pimbo1]\nsounds=0\n");
    rig.pet.loder();
    EXPECT_FALSE(rig.pet.sounds);
}

TEST(StartUp, RefusedSaveThrowsAndKeepsTheFile)
{
    PetRig rig;
    rig.writeSettings("[pimbo1]\nhealth=50\n");
    ::chmod((rig.dir / "pimbo.INI").c_str(), 0444);
    rig.pet.health = 10;
    // The settings file is read-only by now. The save has to report that, and the old text,
    // compared in full below, must not be lost or half written.
    EXPECT_THROW(rig.pet.saverr(), SettingsError);
    EXPECT_EQ(rig.settings(), "[pimbo1]\nhealth=50\n");
}

// --- the greeting ------------------------------------------------------------------------------

struct GreetingCase {
    const char* what;
    uint16_t month, day, hour;
    int32_t popular, selfsuf;
    // The exact draws start-up must make, in this order; one too few is caught by the check for
    // pending draws.
    std::vector<std::pair<uint32_t, int32_t>> draws;  // bound, value, in order
    std::string expected;
};

// Has to stand above the table: objects in one source file are initialised in the order they are
// defined, and a row copies this string.
const std::string mendFences = "Let`s see if we can mend some fences today, shall we?";

// The last line that fires wins. On Christmas Day at 14, with popularity 25, the draws {10, 1} and
// {20, 1} would give the shopping line and "Good afternoon", but the holiday line replaces them.
// Popularity decides which draws are made: none of bound 40 at 0, three above it, four below it,
// and one of bound 50 more above 20. A selfsuf of 2 or 3 adds a draw of bound 15 at the end, and
// its slogan replaces the rest, even when it is empty.
const GreetingCase greetingCases[] = {
    {"Christmas Day beats every earlier line", 12, 25, 14, 25, 0,
     {{12, 3}, {10, 1}, {50, 1}, {40, 1}, {40, 1}, {40, 1}, {20, 1}}, "Happy Christmas"},
    {"New Year`s Day at dawn", 1, 1, 6, -3, 0,
     {{12, 0}, {40, 0}, {40, 1}, {40, 1}, {40, 1}, {20, 1}, {10, 1}}, "Happy new year"},
    {"a ruler`s slogan wins even on Christmas Day", 12, 25, 10, 0, 2,
     {{12, 0}, {10, 0}, {20, 0}, {15, 3}}, std::string(lines::rulerGreetings[3])},
    {"a ruler`s empty line", 1, 1, 12, 0, 3, {{12, 5}, {15, 0}}, ""},
    {"noon gives no time of day", 6, 15, 12, 0, 0, {{12, 4}}, std::string(lines::welcome[4])},
    {"five o`clock draws for the afternoon but gives nothing", 6, 15, 17, 0, 0,
     {{12, 2}, {20, 1}}, std::string(lines::welcome[2])},
    {"afternoon", 6, 15, 13, 0, 0, {{12, 2}, {20, 1}}, "Good afternoon"},
    {"evening", 6, 15, 18, 0, 0, {{12, 0}, {20, 0}, {20, 1}}, "Good Evening"},
    {"late night in conference season: the last firing line wins", 9, 20, 22, 0, 0,
     {{12, 1}, {30, 1}, {20, 0}, {20, 1}, {50, 1}, {50, 1}, {10, 0}},
     "You should get some rest"},
    {"late night: the office", 9, 20, 23, 0, 0,
     {{12, 1}, {30, 0}, {20, 0}, {20, 0}, {50, 0}, {50, 0}, {10, 1}},
     "I thought I`d just pop into the office to sort out a few affairs of state"},
    {"early riser", 6, 15, 7, 0, 0, {{12, 0}, {20, 0}, {10, 1}}, "You`re up early!"},
    {"morning", 6, 15, 8, 0, 0, {{12, 0}, {20, 1}}, "Good Morning"},
    {"Christmas shopping in December", 12, 3, 12, 0, 0, {{12, 0}, {10, 1}},
     "Isn`t it about time you started your Christmas shopping?"},
    {"a declaration of love needs popularity above 20", 6, 15, 12, 21, 0,
     {{12, 0}, {50, 1}, {40, 0}, {40, 0}, {40, 0}}, std::string(lines::declarationOfLove)},
    {"each compliment has a draw of its own", 6, 15, 12, 5, 0,
     {{12, 0}, {40, 0}, {40, 1}, {40, 0}}, std::string(lines::compliments[1])},
    {"mending fences fires on a zero", 6, 15, 12, -1, 0,
     {{12, 7}, {40, 0}, {40, 0}, {40, 0}, {40, 0}}, mendFences},
    {"the last conciliatory line wins", 6, 15, 12, -1, 0,
     {{12, 7}, {40, 1}, {40, 1}, {40, 0}, {40, 1}}, std::string(lines::conciliatory[2])},
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// GreetingCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GreetingCase& c, std::ostream* os) { *os << c.what; }

class Greeting : public ::testing::TestWithParam<GreetingCase> {};

TEST_P(Greeting, DrawsOnlyWhatItsRulesAllowAndShowsTheLastFiringLine)
{
    const GreetingCase& c = GetParam();
    PetRig rig;
    // Only the two values the greeting rules depend on here are written. popular is given even
    // when it is 0, since a missing key would load as -1 and add draws.
    rig.writeSettings("[pimbo1]\npopular=" + std::to_string(c.popular)
                      + "\nselfsuf=" + std::to_string(c.selfsuf) + "\n");
    // The minute is 30 in each case, so the noon row runs at 12:30 and the five o`clock row at
    // 17:30: the rules go by the hour alone.
    rig.clock.time = DateTime{2026, c.month, c.day, c.hour, 30, 0, 0};
    for (const auto& [bound, value] : c.draws)
        rig.random.expect(bound, value);
    rig.pet.stt();
    EXPECT_EQ(rig.pet.voiceLine, c.expected) << c.what;
    EXPECT_EQ(rig.host.shownCaption, c.expected) << c.what;
    EXPECT_EQ(rig.host.shownColour, colors::black);
    // The right caption is not enough: a rule that stopped drawing could still give it, but would
    // leave a scripted draw behind.
    EXPECT_TRUE(rig.random.done()) << c.what << ": " << rig.random.pending() << " draws not made";
}

// Makes a separate test of each row, with a rig of its own, so one failing greeting does not hide
// the others.
INSTANTIATE_TEST_SUITE_P(Cases, Greeting, ::testing::ValuesIn(greetingCases), namedByPrint);

} // namespace
