// The program's random source and its 255-character text.
#include "system/Random.h"
#include "system/Text.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pm::test::namedByPrint;

using namespace pm;

// From seed 0: seed 1 gives (1 * 100) >> 32 = 0; seed 134775814 gives
// 13477581400 >> 32 = 3; seed 134775814 * 134775813 + 1 = 3698175007 (mod 2^32)
// gives 369817500700 >> 32 = 86; then 870078620 -> 20 and 1172187917 -> 27.
TEST(Random, FollowsTheLinearCongruentialSequence)
{
    LcgRandom random(0);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(random(100));
    EXPECT_EQ(draws, (std::vector<int32_t>{0, 3, 86, 20, 27}));
    // The seed is stepped before each draw is taken from it, so the seed left behind is the one
    // that gave the fifth draw, 27.
    EXPECT_EQ(random.seed(), 1172187917u);
}

// Seed 0x4D60AE66 steps to 0xFFFFFFFF; Random(1000) must then be 999, which a
// 32-bit product would wrap to nonsense.
TEST(Random, MultipliesInSixtyFourBits)
{
    LcgRandom random(0x4D60AE66u);
    // 0xFFFFFFFF * 1000 is 1000 * 2^32 - 1000, whose upper 32 bits are 999, the highest result the
    // bound allows.
    EXPECT_EQ(random(1000), 999);
    EXPECT_EQ(random.seed(), 0xFFFFFFFFu);
}

// From seed 12345 the next seeds are 1655067934 and 1242767767; Random(6) on
// the second gives 1242767767 * 6 >> 32 = 1.
TEST(Random, ZeroBoundGivesZeroAndStillUsesADraw)
{
    LcgRandom random(12345);
    // A bound of 0 makes the product 0 whatever the seed, yet the seed must still step, or later
    // draws would shift by one.
    EXPECT_EQ(random(0), 0);
    EXPECT_EQ(random.seed(), 1655067934u);
    EXPECT_EQ(random(6), 1);
}

TEST(Random, RandomizeRestartsTheSequence)
{
    LcgRandom random(99);
    // Moves the generator on, so the restart is tested from the middle of a sequence. The draws
    // after it must be the 0 and 3 that seed 0 gives above.
    random(10);
    random.randomize(0);
    EXPECT_EQ(random(100), 0);
    EXPECT_EQ(random(100), 3);
}

// --- Text ------------------------------------------------------------------------------------

struct CutCase {
    const char* what;
    std::string input;
    std::string expected;
};

// These strings must stay above cutCases: globals in one file are initialised in order of
// definition, and the table copies them.
const std::string e2 = "\xC3\xA9";              // é, two bytes
const std::string e3 = "\xE2\x82\xAC";          // €, three bytes
const std::string e4 = "\xF0\x9F\x87\xAC";      // a four-byte character

std::string a(std::size_t n) { return std::string(n, 'a'); }

// The limit counts bytes, but a character is kept whole or dropped: 254 letters and a two-byte
// character make 256, so 254 remain, while 252 letters and a three-byte one make exactly 255 and
// stay. A run of 0xA3 has no lead byte to go back to, so it is cut at 255.
const CutCase cutCases[] = {
    {"short text stays", "Hello there", "Hello there"},
    {"255 characters stay", a(255), a(255)},
    {"longer text is cut to 255", a(300), a(255)},
    {"two-byte character across the limit is left out", a(254) + e2 + "b", a(254)},
    {"three-byte character across the limit is left out", a(253) + e3, a(253)},
    {"three-byte character ending on the limit stays", a(252) + e3 + "b", a(252) + e3},
    {"four-byte character across the limit is left out", a(253) + e4, a(253)},
    {"four-byte character starting on the last place", a(254) + e4, a(254)},
    {"bytes that are no UTF-8 are cut at 255", std::string(300, '\xA3'),
     std::string(255, '\xA3')},
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

class TextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextCut, EveryAssignmentCutsAtACharacterBoundary)
{
    const CutCase& c = GetParam();
    // The constructor and the three assignments, from string, view and C string, are separate ways
    // in, and each must apply the same cut.
    Text constructed(c.input);
    Text fromString, fromView, fromPointer;
    fromString = c.input;
    fromView = std::string_view(c.input);
    fromPointer = c.input.c_str();
    for (const Text* t : {&constructed, &fromString, &fromView, &fromPointer})
        EXPECT_EQ(t->str(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCut, ::testing::ValuesIn(cutCases), namedByPrint);

TEST(Text, JoiningIsCutWhenAssigned)
{
    Text line = a(200);
    // The joined text is 300 bytes long; the cut to 255 comes with the assignment.
    line = line + a(100);
    EXPECT_EQ(line.size(), 255u);
}

} // namespace
