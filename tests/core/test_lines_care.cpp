// Data checks on the line pools of care, discipline, voting, forum, jobs and
// sponsors: what a typo in a table can break.
#include "pet/Lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace pm::lines;

// Walks the tables of fixed lines as data and tests them by rule. linePools() gathers the plain
// pools together with the indexes that must be empty, and one test sends each line through
// expectWellFormed and into a set that finds repeats. Framings, which have a head and a tail, go
// through the same steps in a test of their own. The other tests tie chosen lines, pool sizes,
// sponsor names and effects to their index, so an entry that slips to another number is noticed.
struct Pool {
    const char* name;
    // A view that owns nothing: the table behind it must outlive the Pool.
    std::span<const Line> lines;
    std::set<std::size_t> empty;  // entries the handler fills in or never draws
};

std::vector<Pool> linePools()
{
    // Static because the pool "fixed" keeps only a span over it. A plain local array would be gone
    // once the function returns.
    static const std::array<Line, 6> fixed = {mealBreadAndWater, mealCake, cocoaAtBedtime,
                                              cocoaTooEarly, nightcapAccepted, nightcapRefused};
    // The numbers in braces are demands, not allowances: {7} requires meals[7] to be empty, and {}
    // requires text in each entry.
    std::vector<Pool> pools = {
        {"foodBasic", foodBasic, {}},
        {"meals", meals, {7}},
        {"foodDrinks", foodDrinks, {8}},
        {"fixed", fixed, {}},
        {"alcoholBasic", alcoholBasic, {}},
        {"alcoholDrinks", alcoholDrinks, {8}},
        {"alcoholDrunk", alcoholDrunk, {}},
        {"painLines", painLines, {}},
        {"lastWords", lastWords, {}},
        {"immuneLines", immuneLines, {}},
        {"coweringLines", coweringLines, {0}},
        {"repeatVoteLines", repeatVoteLines, {}},
        {"dismissalLines", dismissalLines, {0}},
        {"forumReplies", forumReplies, {2}},
    };
    // Each sponsor's headlines form a separate pool, so a repeat counts within one sponsor but not
    // between two.
    for (const Sponsor& s : sponsors)
        pools.push_back({"sponsor headlines", s.headlines, {}});
    return pools;
}

// At most 255 bytes, printable ASCII, apostrophes as the grave accent.
void expectWellFormed(Line line, const std::string& where)
{
    EXPECT_LE(line.size(), 255u) << where;
    // Works whether char is signed or not: a byte above 0x7f is either negative and fails the
    // first comparison, or too large and fails the second.
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
        << where << ": " << line;
    EXPECT_EQ(line.find('\''), Line::npos) << where << ": " << line;
}

TEST(Lines, PoolsAreWellFormedAndDistinct)
{
    for (const Pool& pool : linePools()) {
        std::set<Line> seen;
        for (std::size_t i = 0; i < pool.lines.size(); ++i) {
            const std::string where = std::string(pool.name) + "[" + std::to_string(i) + "]";
            const Line line = pool.lines[i];
            expectWellFormed(line, where);
            // Checks both directions: an empty entry that is not listed fails, and so does a
            // listed one that has text.
            EXPECT_EQ(line.empty(), pool.empty.count(i) == 1) << where;
            // Empty entries go into the set as well, so a pool can hold no more than one of them.
            EXPECT_TRUE(seen.insert(line).second) << where << " repeats: " << line;
        }
    }
}

TEST(Lines, FramedPoolsAreWellFormedAndDistinct)
{
    const std::pair<const char*, std::span<const Framed>> pools[] = {
        {"uTurnLines", uTurnLines}, {"jobFramings", jobFramings}};
    for (const auto& [name, frames] : pools) {
        std::set<std::pair<Line, Line>> seen;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
            const Framed& f = frames[i];
            expectWellFormed(f.head, where);
            expectWellFormed(f.tail, where);
            // One side may be empty, as in a suffix framing, but not both.
            EXPECT_FALSE(f.head.empty() && f.tail.empty()) << where;
            // The pair is compared, so two framings may share a head as long as their tails
            // differ.
            EXPECT_TRUE(seen.insert({f.head, f.tail}).second) << where;
        }
    }
}

TEST(Lines, FixedLinesStandAtTheirNumbers)
{
    const std::pair<Line, Line> cases[] = {
        {repeatVoteLines[0], "One Person - one vote!  Don`t try to cheat the system!"},
        {forumReplies[0], "Your suggestion has been passed to the relevant department"},
        {forumReplies[11], "Your idea will now enter a stringent watering-down process!"},
        {forumReplies[16], "A policy report will be issued shortly"},
        {jobFramings[0].head, "New government position announced: "},
        {jobFramings[2].tail, " appointed to head new working party"},
        {jobFramings[8].head, "WANTED: "},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(Lines, JobFramingsTwoElevenAndTwelveAreSuffixes)
{
    for (std::size_t i = 0; i < jobFramings.size(); ++i) {
        const Framed& f = jobFramings[i];
        // In these three the phrase comes first, so the tail must bring the blank. In the others
        // it comes last and the head must end in one. Without the blank the words would run
        // together.
        const bool isSuffix = i == 2 || i == 11 || i == 12;
        EXPECT_TRUE(f.withPhrase) << i;
        if (isSuffix) {
            EXPECT_TRUE(f.head.empty()) << i;
            EXPECT_TRUE(f.tail.starts_with(' ')) << i;
        } else {
            EXPECT_TRUE(f.tail.empty()) << i;
            EXPECT_TRUE(f.head.ends_with(' ')) << i;
        }
    }
}

TEST(Lines, UTurnZeroNamesTheArea)
{
    EXPECT_EQ(compose(uTurnLines[0], "defence"),
              "I`ve had a radical change of mind on the subject of defence policy");
    // Only entry 0 takes the area into its text. The others stand without a phrase.
    for (std::size_t i = 1; i < uTurnLines.size(); ++i)
        EXPECT_FALSE(uTurnLines[i].withPhrase) << i;
}

TEST(Lines, SponsorHeadlinePoolsHaveTheirSizes)
{
    // One headline is the basic size, and the list below overrides the first 17 places. Those add
    // up to 37, and the 19 remaining ones bring the total to 56.
    std::array<std::size_t, 36> sizes;
    sizes.fill(1);
    const std::size_t first[] = {2, 3, 3, 2, 2, 5, 2, 2, 1, 2, 2, 2, 1, 2, 2, 1, 3};
    std::copy(std::begin(first), std::end(first), sizes.begin());
    std::size_t total = 0;
    for (std::size_t i = 0; i < sponsors.size(); ++i) {
        EXPECT_EQ(sponsors[i].headlines.size(), sizes[i]) << sponsors[i].name;
        total += sponsors[i].headlines.size();
    }
    // The loop only visits sponsors that exist, so a table with too few would pass it. The total
    // catches that.
    EXPECT_EQ(total, 56u);
}

TEST(Lines, SponsorNamesAndEffects)
{
    struct Case {
        std::size_t index;
        Line name;
        SponsorEffect effect;
    };
    // Names are exempt from the rules for lines: entries 0 and 32 have a straight apostrophe and
    // entry 10 ends in a blank. Empty braces mean that all effects keep their defaults.
    const Case cases[] = {
        {0, "Sainsbury's", {.environment = -2, .social = -2}},
        {2, "Guinness", {.drunkenness = 6}},
        {7, "Columbian Pharmacuticals inc", {.social = -5}},
        {10, "Wired ", {}},
        {26, "BP", {.environment = -6}},
        {32, "Toys'R'Us", {}},
        {33, "Landmines Inc", {.defence = -6}},
    };
    for (const Case& c : cases) {
        const Sponsor& s = sponsors[c.index];
        EXPECT_EQ(s.name, c.name) << c.index;
        const SponsorEffect& e = s.effect;
        // Compares all six effects at once, so a value entered under the wrong area fails even if
        // its size is right.
        EXPECT_EQ(std::tie(e.environment, e.defence, e.social, e.drunkenness, e.economic, e.europe),
                  std::tie(c.effect.environment, c.effect.defence, c.effect.social,
                           c.effect.drunkenness, c.effect.economic, c.effect.europe))
            << c.index;
    }
    std::set<Line> names;
    for (const Sponsor& s : sponsors)
        EXPECT_TRUE(!s.name.empty() && names.insert(s.name).second) << s.name;
}

} // namespace
