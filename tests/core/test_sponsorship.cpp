// Selling the government: each sponsor's headline draw and effect on the pet,
// and what an empty choice does (nothing).
#include "support/Fakes.h"

#include "pet/Lines.h"
#include "policy/Sponsorship.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pm;
using pm::test::PetRig;

// A snapshot of the pet's scores. The defaulted comparison covers each field, so a deal that
// touches a score it should leave alone, such as health, fails too.
struct Scores {
    int32_t environment, defence, social, drunkenness, economic, europe, general, popular, health;
    bool operator==(const Scores&) const = default;
};

// The values are matched to the fields of Scores by position, and they share one type, so a
// swapped pair would compile without complaint.
Scores scoresOf(const Ploxby& p)
{
    return {p.environment, p.defence, p.social, p.drunkenness, p.economic,
            p.europe,      p.general, p.popular, p.health};
}

// Each score gets a different value, so an effect applied to the wrong score, or two scores
// exchanged, cannot go unseen.
void startScores(Ploxby& p)
{
    p.environment = 10, p.defence = 11, p.social = 12, p.drunkenness = 13, p.economic = 14;
    p.europe = 15, p.general = 16, p.popular = 17, p.health = 18;
}

// The sponsor list as the dialog offers it: headline pool size and the effect.
struct Deal {
    // The pool size comes first and effects left out are zero: {2, -2, 0, -2} is two headlines,
    // environment down 2 and social down 2.
    int32_t headlines;
    int32_t environment = 0, defence = 0, social = 0, drunkenness = 0, economic = 0;
};
// The rows stand in the order of lines::sponsors, since the test uses one index for both. Row 2,
// {3, 0, 0, 0, 6}, has three headlines and adds 6 to drunkenness.
const Deal kDeals[36] = {
    {2, -2, 0, -2}, {3}, {3, 0, 0, 0, 6}, {2, 0, 0, 0, 0, -5}, {2, 0, 0, -3, 0, -3}, {5},
    {2, 0, 0, -4},  {2, 0, 0, -5}, {1, -5}, {2}, {2}, {2, -2}, {1}, {2}, {2}, {1}, {3},
    {1, 0, 0, -2},  {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1, -6}, {1}, {1, -5}, {1},
    {1}, {1}, {1}, {1, 0, -6}, {1}, {1},
};

TEST(Sponsorship, EachSponsorDrawsItsHeadlineAndAppliesItsEffect)
{
    for (int index = 0; index < 36; ++index) {
        SCOPED_TRACE(std::string(lines::sponsors[static_cast<std::size_t>(index)].name));
        const Deal& deal = kDeals[index];
        PetRig rig;
        Ploxby& pet = rig.pet;
        startScores(pet);
        pet.voiceLine = "Old line";
        // Taken before the visit, to show at the end that the sale itself displayed nothing.
        const int shows = rig.host.voiceShows;
        // The last headline of a pool catches an off-by-one; a pool of one makes
        // no draw, except Glaxo Welcome's Random(1).
        const int32_t pick = deal.headlines - 1;
        if (deal.headlines >= 2)
            rig.random.expect(static_cast<uint32_t>(deal.headlines), pick);
        if (index == 8)
            rig.random.expect(1, 0);
        rig.host.sponsorAnswer = index;
        pet.sponsir();
        EXPECT_TRUE(rig.random.done());
        // Stronger than done(), which speaks for the scripted draws: here no draw may have been
        // asked for.
        if (deal.headlines == 1 && index != 8) {
            EXPECT_TRUE(rig.random.bounds().empty());
        }

        const auto& pool = lines::sponsors[static_cast<std::size_t>(index)].headlines;
        // Fatal, because pick is used as an index into this pool on the next line.
        ASSERT_EQ(pool.size(), static_cast<std::size_t>(deal.headlines));
        EXPECT_EQ(pet.voiceLine.str(), pool[static_cast<std::size_t>(pick)]);
        // The same values as in startScores; the two must be changed together.
        Scores expected{10, 11, 12, 13, 14, 15, 16, 17, 18};
        expected.environment += deal.environment;
        expected.defence += deal.defence;
        expected.social += deal.social;
        expected.drunkenness += deal.drunkenness;
        expected.economic += deal.economic;
        EXPECT_EQ(scoresOf(pet), expected);
        // The headline waits for the next display.
        EXPECT_EQ(rig.host.voiceShows, shows);
    }
}

TEST(Sponsorship, NoChoiceChangesNothing)
{
    // The nearest answers outside the valid range of 0 to 35, one at each end.
    for (int answer : {-1, 36}) {
        PetRig rig;
        startScores(rig.pet);
        rig.pet.voiceLine = "Old line";
        rig.host.sponsorAnswer = answer;
        rig.pet.sponsir();
        EXPECT_EQ(rig.pet.voiceLine.str(), "Old line") << answer;
        EXPECT_EQ(scoresOf(rig.pet), (Scores{10, 11, 12, 13, 14, 15, 16, 17, 18}));
        EXPECT_TRUE(rig.random.bounds().empty());
        EXPECT_EQ(rig.host.voiceShows, 0);
    }
}

TEST(Sponsorship, GuinnessThreeTimesAddsEighteenDrinks)
{
    PetRig rig;
    // Set once and used by the three visits in the loop.
    rig.host.sponsorAnswer = 2;  // the selection stays from one visit to the next
    const int32_t before = rig.pet.drunkenness;
    // Each of the three headlines is drawn once, out of order, so a routine that merely walked
    // through the pool would fail.
    for (int32_t pick : {0, 2, 1}) {
        rig.random.expect(3, pick);
        rig.pet.sponsir();
        EXPECT_EQ(rig.pet.voiceLine.str(), lines::sponsors[2].headlines[static_cast<std::size_t>(pick)]);
    }
    // Three visits at 6 each, counted from whatever value the rig starts with.
    EXPECT_EQ(rig.pet.drunkenness, before + 18);
    EXPECT_TRUE(rig.random.done());
}

// Calls the routine without a pet: the lambda gives the dialog's answer, and the headline and
// scores are plain variables.
TEST(Sponsorship, HeadlineRoutineReportsTheChoiceAndPick)
{
    pm::test::ScriptedRandom random;
    Text line = "Old line";
    int32_t environment = 0, defence = 0, social = 0, drunkenness = 0, economic = 0, europe = 0;
    random.expect(5, 4);
    const SponsorVisit microsoft = sponsorHeadline(random, [] { return 5; }, line, environment, defence,
                                                   social, drunkenness, economic, europe);
    EXPECT_EQ(microsoft.sponsorIndex, 5);
    EXPECT_EQ(microsoft.headlinePick, 4);
    EXPECT_EQ(line.str(), lines::sponsors[5].headlines[4]);

    // No draw is scripted for this call, and the headline of the visit before has to be left in
    // line.
    const SponsorVisit none = sponsorHeadline(random, [] { return -1; }, line, environment, defence, social,
                                              drunkenness, economic, europe);
    EXPECT_EQ(none.sponsorIndex, -1);
    EXPECT_EQ(line.str(), lines::sponsors[5].headlines[4]);
    EXPECT_TRUE(random.done());
}

} // namespace
