// The statement generator: which candidate the pet draws from the statements
// database, when his leaning lets him say it, what the maroon label means and
// what a broken database gives.
#include "support/Fakes.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace pm;
using pm::test::PetRig;

// An ordinary line on a black label, as between two statements.
void ordinaryLine(Ploxby& pet)
{
    // This placeholder differs from the line set below it, so the display at the end of the helper
    // leaves the label black, the colour that expectNotSpoken() later looks for.
    pet.shownStatement = "******";
    pet.voiceLine = "Old line";
    // The stance, area and judged flag are marks to recognise afterwards. An accepted statement
    // clears the flag, so even a candidate whose stance happens to be 2 as well cannot be mistaken
    // for the old line.
    pet.statementStance = 2;
    pet.statementArea = "social";
    pet.statementJudged = true;
    // With odds of 2 the veto draw is 0 or 1. Tests that need other odds set them after calling
    // this helper, which would otherwise overwrite them.
    pet.vetoOdds = 2;
    pet.showVoiceLine();
}

// What the life tick does: keep the line and stance, then ask.
void request(Ploxby& pet, int32_t area)
{
    // The copies of line and stance have to be taken before commnt(), because an accepted
    // statement replaces both.
    pet.statementRequest = area;
    pet.previousLine = pet.voiceLine;
    pet.previousStance = pet.statementStance;
    pet.commnt();
}

// Holds only for a pet that went through ordinaryLine(), whose values are repeated here; a change
// to one needs the same change in the other. The colour check also catches a refused statement
// that recolours the label while leaving its text alone.
void expectNotSpoken(const PetRig& rig)
{
    EXPECT_EQ(rig.pet.voiceLine.str(), "Old line");
    EXPECT_EQ(rig.pet.statementStance, 2);
    EXPECT_EQ(rig.pet.statementArea.str(), "social");
    EXPECT_TRUE(rig.pet.statementJudged);
    EXPECT_EQ(rig.pet.voiceColour(), colors::black);
}

class StatementTest : public ::testing::Test {
protected:
    // Members are initialised before the constructor body runs, so the reference is already bound
    // when it is used here.
    StatementTest() { ordinaryLine(pet); }
    // The leading :: is needed because this member hides the free function of the same name.
    void request(int32_t area) { ::request(pet, area); }

    // The rig must stay declared before the reference, which binds to the pet inside it.
    PetRig rig;
    Ploxby& pet = rig.pet;
};

TEST(Leaning, FollowsTheStrictThresholds)
{
    // The bounds are 5, 20 and 30 on both sides, and a score has to pass one to count: 20 still
    // gives 1, while 21 gives 2. INT32_MIN is included because its positive counterpart does not
    // fit in 32 bits, so code that simply flipped the sign would overflow.
    const struct {
        int32_t score, leaning;
    } cases[] = {
        {0, 0},   {5, 0},    {6, 1},    {20, 1},   {21, 2},   {30, 2},       {31, 3},
        {-5, 0},  {-6, -1},  {-20, -1}, {-21, -2}, {-30, -2}, {-31, -3},     {40, 3},
        {-40, -3}, {INT32_MAX, 3}, {INT32_MIN, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ploxby::leaning(c.score), c.leaning) << "score " << c.score;
}

TEST(Statement, StanceMustFitTheLeaningAndNearMissesFaceTheVeto)
{
    // What decides is the distance between stance and leaning. At 0 the statement passes whatever
    // the veto says, at 1 it passes only on a nonzero veto draw, and from 2 on it is refused. A
    // score of 25 gives leaning 2, so stance 3 with draw 1 is spoken, but stance 0 is not.
    const struct {
        int32_t score, stance, vetoOdds, vetoDraw;
        bool spoken;
    } cases[] = {
        {0, 0, 0, 0, true},    // an exact match passes even with no mercy
        {0, 1, 0, 0, false},   // a near miss always falls when the odds are 0
        {0, -1, 0, 0, false},
        {0, 1, 2, 0, false},   // ... and half the time with odds 2
        {0, 1, 2, 1, true},
        {0, -1, 2, 1, true},
        {0, 0, 2, 0, true},
        {0, 2, 2, 1, false},   // a wide miss never passes
        {0, -2, 2, 1, false},
        {25, 3, 2, 1, true},
        {25, 2, 0, 0, true},
        {25, 0, 2, 1, false},
        {-31, -3, 0, 0, true},
        {-31, -2, 0, 0, false},
        {-31, -2, 2, 1, true},
        {-31, 0, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score) + " stance " + std::to_string(c.stance)
                     + " odds " + std::to_string(c.vetoOdds) + " veto " + std::to_string(c.vetoDraw));
        // A new rig for each case keeps an accepted statement from becoming the old line of the
        // next case.
        PetRig rig;
        // Texts and stances sit in two sections under the same number: [europe] holds the count
        // and the texts, [europes] the stance for each text.
        rig.writeSettings("[europe]\nnumber=1\n1=We shall be at the heart of Europe, or near its elbow\n"
                          "[europes]\n1=" + std::to_string(c.stance) + "\n");
        ordinaryLine(rig.pet);
        rig.pet.europe = c.score;
        rig.pet.vetoOdds = c.vetoOdds;
        // The order matters: first the candidate, then the veto. The candidate draw counts from 0
        // and the database from 1, so a draw of 0 picks statement 1. The veto is expected even
        // where an exact match makes it irrelevant.
        rig.random.expect(1, 0).expect(static_cast<uint32_t>(c.vetoOdds), c.vetoDraw);
        request(rig.pet, 3);
        EXPECT_TRUE(rig.random.done());
        // Checked ahead of the branch because the leaning is stored for refused statements too.
        EXPECT_EQ(rig.pet.areaLeaning, Ploxby::leaning(c.score));
        if (!c.spoken) {
            expectNotSpoken(rig);
            continue;
        }
        EXPECT_EQ(rig.pet.voiceLine.str(), "We shall be at the heart of Europe, or near its elbow");
        EXPECT_EQ(rig.pet.statementStance, c.stance);
        EXPECT_EQ(rig.pet.statementArea.str(), "europe");
        // A new statement starts out unjudged, whatever was voted on the line before it.
        EXPECT_FALSE(rig.pet.statementJudged);
        EXPECT_EQ(rig.pet.voiceColour(), colors::maroon);
    }
}

TEST_F(StatementTest, EachAreaCodeReadsItsOwnSectionsAndScore)
{
    // The order is that of the request codes, so code 1 is the first entry and code 6 the last.
    const char* areas[] = {"social", "environment", "europe", "economic", "general", "defence"};
    std::string ini;
    // Every area gets a text naming itself and the same stance of 3, so a mix-up of sections shows
    // in the spoken line and a mix-up of scores shows as a refusal.
    for (const char* a : areas)
        ini += std::string("[") + a + "]\nnumber=1\n1=Line on " + a + "\n[" + a + "s]\n1=3\n";
    rig.writeSettings(ini);
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE(areas[code - 1]);
        // Only this area's score leans far enough for a stance of 3.
        for (const char* a : areas)
            *pet.areaScore(a) = (a == areas[code - 1]) ? 31 : 0;
        // Puts back a line that differs from the coming one, since a drawn text equal to the
        // current line changes nothing.
        pet.voiceLine = "Old line";
        // The veto draw of 0 strikes down near misses, so stance 3 gets through only with a
        // leaning of exactly 3, which the score of 31 gives.
        rig.random.expect(1, 0).expect(2, 0);
        request(code);
        EXPECT_EQ(pet.voiceLine.str(), std::string("Line on ") + areas[code - 1]);
        EXPECT_EQ(pet.statementArea.str(), areas[code - 1]);
        EXPECT_EQ(pet.statementStance, 3);
    }
}

// Counts, texts and stances as a hand-edited or damaged database may hold
// them: the draw's bound is the count's low 16 bits, a missing or unreadable
// count reads as -1, a missing text as one blank and a missing stance as -1.
// The leaning is 0 and the veto lets near misses pass.
TEST(Statement, DamagedDatabasesGiveTheReadDefaults)
{
    // The numbers are those that the draws below can reach. For instance 70000 keeps 4464 in its
    // low 16 bits, and a draw of 4463 then asks for statement 4464.
    const std::string texts = "1=Statement one\n2=Statement two\n3=Statement three\n10=Statement ten\n"
                              "28=Statement twenty-eight\n4464=Statement 4464\n65535=Statement 65535\n";
    const std::string stances = "[generals]\n1=0\n2=0\n3=0\n10=0\n28=0\n4464=0\n65535=0\n";
    auto counted = [&](const std::string& numberLine) {
        return "[general]\n" + numberLine + texts + stances;
    };
    // Longer than a line can hold: the case using it expects the first 255 characters.
    const std::string longText(300, 'x');
    const struct {
        const char* name;
        std::string ini;
        // The bound expected of the candidate draw. A count of -2 gives 65534 and 65536 gives 0.
        // Both 2147483647 and 99999999999 give 65535, the first through its low 16 bits, the
        // second because it is unreadable and reads as -1.
        uint32_t bound;
        int32_t drawn;
        // Where this is false, the line and stance that follow are fillers and are not compared.
        bool spoken;
        std::string line;
        // The default of -1 is a near miss for leaning 0, so a text without a readable stance is
        // still spoken here. The extreme values that do fit in 32 bits are taken as they are and
        // refused as wide misses.
        int32_t stance;
    } cases[] = {
        {"count 28", counted("number=28\n"), 28, 27, true, "Statement twenty-eight", 0},
        {"count 1", counted("number=1\n"), 1, 0, true, "Statement one", 0},
        {"count 0", counted("number=0\n"), 0, 0, true, "Statement one", 0},
        {"count 65536", counted("number=65536\n"), 0, 0, true, "Statement one", 0},
        {"count 70000", counted("number=70000\n"), 4464, 4463, true, "Statement 4464", 0},
        {"count missing", counted(""), 65535, 65534, true, "Statement 65535", 0},
        {"count -1", counted("number=-1\n"), 65535, 1, true, "Statement two", 0},
        {"count -2", counted("number=-2\n"), 65534, 9, true, "Statement ten", 0},
        {"count not a number", counted("number=lots\n"), 65535, 2, true, "Statement three", 0},
        {"count empty", counted("number=\n"), 65535, 0, true, "Statement one", 0},
        {"count beyond 32 bits", counted("number=99999999999\n"), 65535, 0, true, "Statement one", 0},
        {"count 2147483647", counted("number=2147483647\n"), 65535, 0, true, "Statement one", 0},
        {"no database at all", "[pimbo1]\nhealth=100\n", 65535, 4, true, " ", -1},
        {"text missing", "[general]\nnumber=5\n[generals]\n5=1\n", 5, 4, true, " ", 1},
        {"text empty", "[general]\nnumber=1\n1=\n[generals]\n1=0\n", 1, 0, true, "", 0},
        {"text too long", "[general]\nnumber=1\n1=" + longText + "\n[generals]\n1=0\n", 1, 0, true,
         longText.substr(0, 255), 0},
        {"stance missing", "[general]\nnumber=1\n1=Statement one\n", 1, 0, true, "Statement one", -1},
        {"stance not a number", "[general]\nnumber=1\n1=Statement one\n[generals]\n1=for\n", 1, 0, true,
         "Statement one", -1},
        {"stance beyond 32 bits",
         "[general]\nnumber=1\n1=Statement one\n[generals]\n1=-99999999999\n", 1, 0, true,
         "Statement one", -1},
        {"stance out of range", "[general]\nnumber=1\n1=Statement one\n[generals]\n1=2147483647\n", 1, 0,
         false, "", 0},
        {"stance most negative",
         "[general]\nnumber=1\n1=Statement one\n[generals]\n1=-2147483648\n", 1, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        rig.writeSettings(c.ini);
        ordinaryLine(rig.pet);
        // The veto draw of 1 spares near misses; with 0, the cases with stance 1 or -1 would fall.
        rig.random.expect(c.bound, c.drawn).expect(2, 1);
        request(rig.pet, 5);
        EXPECT_TRUE(rig.random.done());
        if (!c.spoken) {
            expectNotSpoken(rig);
            continue;
        }
        EXPECT_EQ(rig.pet.voiceLine.str(), c.line);
        EXPECT_EQ(rig.pet.statementStance, c.stance);
        EXPECT_FALSE(rig.pet.statementJudged);
        EXPECT_EQ(rig.pet.voiceColour(), colors::maroon);
    }
}

TEST_F(StatementTest, VetoIsDrawnOnEveryRequestWithTheOddsLowSixteenBits)
{
    // Stance 3 with leaning 0 is a wide miss: the veto is drawn all the same.
    rig.writeSettings("[defence]\nnumber=1\n1=Trident will be painted a friendlier colour\n"
                      "[defences]\n1=3\n");
    // Only the low 16 bits reach the draw: 65538 becomes 2 and -1 becomes 65535.
    const struct {
        int32_t odds;
        uint32_t bound;
    } cases[] = {{0, 0}, {2, 2}, {65536 + 2, 2}, {-1, 65535}};
    for (const auto& c : cases) {
        pet.vetoOdds = c.odds;
        rig.random.expect(1, 0).expect(c.bound, 0);
        request(6);
        EXPECT_TRUE(rig.random.done()) << c.odds;
        // A refusal leaves the pet as it was, which is also why one pet can serve all the rounds.
        expectNotSpoken(rig);
    }
}

TEST_F(StatementTest, AcceptedStatementTurnsTheLabelMaroonBeforeItsTextIsShown)
{
    rig.writeSettings("[economic]\nnumber=1\n1=Prudence will be our watchword, and our only employee\n"
                      "[economics]\n1=-1\n");
    rig.random.expect(1, 0).expect(2, 1);
    // Taken as a baseline because the fixture has already displayed the old line.
    const int shows = rig.host.voiceShows;
    request(4);
    EXPECT_EQ(pet.shownStatement.str(), "Prudence will be our watchword, and our only employee");
    // The colour comes at once, behind the line still on the label.
    EXPECT_EQ(rig.host.voiceShows, shows + 1);
    EXPECT_EQ(rig.host.shownCaption, "Old line");
    EXPECT_EQ(rig.host.shownColour, colors::maroon);
    // The next display brings the text and keeps the colour ...
    pet.showVoiceLine();
    EXPECT_EQ(rig.host.shownCaption, "Prudence will be our watchword, and our only employee");
    EXPECT_EQ(rig.host.shownColour, colors::maroon);
    // ... until any other line is shown.
    pet.voiceLine = "Anyway, enough about policy";
    pet.showVoiceLine();
    EXPECT_EQ(rig.host.shownColour, colors::black);
}

TEST(Statement, SameTextDrawnAgainChangesNothing)
{
    // The three cases are a plain black line, a statement already voted on and one still open to a
    // vote. The same text must neither recolour the first nor reopen the second.
    const struct {
        bool onDisplay, judged;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.onDisplay ? "on display" : "plain line") + (c.judged ? ", judged" : ""));
        PetRig rig;
        // The only candidate has the very text of the ordinary line, and its stance of 0 fits the
        // leaning, so nothing but the repetition can hold it back.
        rig.writeSettings("[social]\nnumber=1\n1=Old line\n[socials]\n1=0\n");
        Ploxby& pet = rig.pet;
        ordinaryLine(pet);
        if (c.onDisplay) {  // the same statement came up once already
            // With another line current, the draw counts as new and turns the label maroon.
            pet.voiceLine = "Something else";
            rig.random.expect(1, 0).expect(2, 0);
            request(pet, 1);
            ASSERT_EQ(pet.voiceColour(), colors::maroon);
            pet.showVoiceLine();
        }
        pet.statementJudged = c.judged;
        // A mark: taking the statement afresh would set the area to "social".
        pet.statementArea = "economic";
        const Pixel colour = pet.voiceColour();
        const int shows = rig.host.voiceShows;
        // Both draws are still made, so the repetition is noticed only after them.
        rig.random.expect(1, 0).expect(2, 0);
        request(pet, 1);
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(pet.voiceLine.str(), "Old line");
        EXPECT_EQ(pet.statementJudged, c.judged);
        EXPECT_EQ(pet.statementArea.str(), "economic");
        EXPECT_EQ(pet.voiceColour(), colour);
        EXPECT_EQ(rig.host.voiceShows, shows);
    }
}

TEST_F(StatementTest, NoRequestChangesNothingAndDrawsNothing)
{
    // The statement is one the pet could say, so the silence comes from the request code alone.
    rig.writeSettings("[social]\nnumber=1\n1=Never said\n[socials]\n1=0\n");
    pet.shownStatement = "An earlier statement";
    const int shows = rig.host.voiceShows;
    request(0);  // the scripted source fails on any draw
    expectNotSpoken(rig);
    EXPECT_EQ(rig.host.voiceShows, shows);
    EXPECT_EQ(pet.shownStatement.str(), "An earlier statement");
    EXPECT_TRUE(rig.random.bounds().empty());
}

TEST_F(StatementTest, RequestOutsideTheAreasOnlyTakesTheLineAsShown)
{
    rig.writeSettings("[social]\nnumber=1\n1=Never said\n[socials]\n1=0\n");
    // One past the last area code and one below zero.
    for (int32_t code : {7, -1}) {
        // Set again in each round, since the round before leaves "Old line" here.
        pet.shownStatement = "An earlier statement";
        const int shows = rig.host.voiceShows;
        request(code);
        expectNotSpoken(rig);
        EXPECT_EQ(rig.host.voiceShows, shows);
        // Here an unknown code differs from 0, which leaves this text untouched. The label is not
        // displayed again, so it stays black even though the two texts now agree.
        EXPECT_EQ(pet.shownStatement.str(), "Old line") << code;
    }
    EXPECT_TRUE(rig.random.bounds().empty());
}

TEST_F(StatementTest, VoteBeforeTheTextArrivesCountsForTheNewStatement)
{
    rig.writeSettings("[europe]\nnumber=1\n1=The pound will be replaced by a currency to be named later\n"
                      "[europes]\n1=-3\n");
    // A score of -31 gives leaning -3, an exact match that survives the veto draw of 0.
    pet.europe = -31;
    pet.social = 0;
    pet.popular = 0;
    pet.sounds = true;  // the vote plays its sound and leaves the line alone
    rig.random.expect(1, 0).expect(2, 0);
    request(3);
    ASSERT_EQ(rig.host.shownCaption, "Old line");
    ASSERT_EQ(rig.host.shownColour, colors::maroon);

    pet.adpop();
    EXPECT_EQ(pet.popular, 3);
    // The score moves from -31 by -6, in the direction of the new stance of -3. A vote still
    // counted for the old line would have moved the social score, which stays at 0.
    EXPECT_EQ(pet.europe, -37);
    EXPECT_EQ(pet.social, 0);
    EXPECT_TRUE(pet.statementJudged);
    // The vote's own display brings the statement's text, still maroon.
    EXPECT_EQ(rig.host.shownCaption, "The pound will be replaced by a currency to be named later");
    EXPECT_EQ(rig.host.shownColour, colors::maroon);
}

} // namespace
