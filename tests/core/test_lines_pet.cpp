// The pet's line pools are plain data, so what can go wrong is a typo: a line
// too long for the label, a straight apostrophe, a pool one line short (which
// still compiles, leaving an empty entry), a duplicate, a framing that runs
// into its phrase, or a fixed line moved from its number.
#include <gtest/gtest.h>

#include "pet/Lines.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace pm::lines;

// Walks the pet's tables of lines as data and holds each entry against a rule. linePools() and
// framedPools() list the tables as views. One test takes the plain lines, and another compares
// each framing with a letter that says whether it has a head, a phrase and a tail. Both use
// expectWellFormed and a set that finds repeats inside a pool. The remaining tests check blanks at
// the joins, tie single lines to their index and compose a few framings into finished sentences.
struct Pool {
    const char* name;
    std::span<const Line> lines;
};

// A pool of framings with its expected pattern. The letters follow the order of the table, so a
// framing put in the middle needs its letter at the same place.
struct FramedPool {
    const char* name;
    std::span<const Framed> lines;
    // One letter per entry: C complete line, P opening + phrase,
    // E opening + phrase + ending, T phrase + ending.
    std::string_view shapes;
};

// Lists the pools in which no entry may be empty. rulerGreetings is viewed from its second entry
// on, so a failure reported there as 0 means rulerGreetings[1]. declarationOfLove is a single line
// and becomes a span of length 1.
std::vector<Pool> linePools()
{
    return {
        {"welcome", welcome},
        {"rulerGreetings 1-14", std::span<const Line>(rulerGreetings).subspan(1)},
        {"declarationOfLove", std::span<const Line>(&declarationOfLove, 1)},
        {"compliments", compliments},
        {"conciliatory", conciliatory},
        {"thoughtTopics", thoughtTopics},
        {"thoughtFramings", thoughtFramings},
        {"starvationNotices", starvationNotices},
        {"complaints", complaints},
        {"healthWorries", healthWorries},
        {"pleas", pleas},
        {"overeatingWarnings", overeatingWarnings},
        {"overeatingDrunkWarnings", overeatingDrunkWarnings},
        {"readingMatter", readingMatter},
        {"sleepLines", sleepLines},
        {"dreamSubjects", dreamSubjects},
        {"dreamOpenings", dreamOpenings},
        {"destinations", destinations},
        {"soberingLines", soberingLines},
        {"drunkLines", drunkLines},
        {"maudlinLines", maudlinLines},
        {"fondLines", fondLines},
        {"bingeLines", bingeLines},
        {"passingOutLines", passingOutLines},
        {"footballRemarks", footballRemarks},
        {"slogans", slogans},
        {"rulerDeathNotices", rulerDeathNotices},
        {"musings", musings},
        {"laments", laments},
        {"endingNotices", endingNotices},
    };
}

// Letter n belongs to entry n, counted from 0. In readingRemarks the two E stand at 11 and 13, and
// the remaining entries are P.
std::vector<FramedPool> framedPools()
{
    return {
        {"readingRemarks", readingRemarks, "PPPPPPPPPPPEPEPPP"},
        {"departureLines", departureLines, "CCCCPPPPPPEPE"},
        {"returnLines", returnLines, "CCPCCETEEEET"},
    };
}

// Takes a whole line or one half of a framing. Empty text passes, so the callers check for
// emptiness themselves.
void expectWellFormed(std::string_view text, const std::string& where)
{
    EXPECT_LE(text.size(), 255u) << where;
    EXPECT_EQ(text.find('\''), std::string_view::npos) << where << ": use ` for apostrophes";
    // The cast to unsigned matters: where char is signed, a byte such as 0xE9 would be negative
    // and count as below 0x80.
    for (char c : text)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << where << ": not ASCII";
}

TEST(PetLines, EveryLineIsPresentShortAsciiAndDistinct)
{
    for (const Pool& pool : linePools()) {
        std::set<Line> seen;
        for (std::size_t i = 0; i < pool.lines.size(); ++i) {
            const std::string where = std::string(pool.name) + " " + std::to_string(i);
            const Line line = pool.lines[i];
            EXPECT_FALSE(line.empty()) << where;
            expectWellFormed(line, where);
            EXPECT_TRUE(seen.insert(line).second) << where << " repeats: " << line;
        }
    }
    // The entry left out of the pool above: it must stay empty, so that the greetings keep the
    // numbers 1 to 14.
    EXPECT_TRUE(rulerGreetings[0].empty());
}

TEST(PetLines, FramedPoolsFollowTheirShapesAndAreDistinct)
{
    for (const FramedPool& pool : framedPools()) {
        // Must stop the test on a mismatch, because the loop reads shapes at each index of the
        // table and would run past the end of a shorter string.
        ASSERT_EQ(pool.shapes.size(), pool.lines.size()) << pool.name;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < pool.lines.size(); ++i) {
            const std::string where = std::string(pool.name) + " " + std::to_string(i);
            const Framed& f = pool.lines[i];
            const char shape = pool.shapes[i];
            expectWellFormed(f.head, where);
            expectWellFormed(f.tail, where);
            // The three checks settle the shape. For T there is a phrase, no head and a tail; for
            // C there is no phrase and the text stands in the head alone.
            EXPECT_EQ(f.withPhrase, shape != 'C') << where;
            EXPECT_EQ(f.head.empty(), shape == 'T') << where;
            EXPECT_EQ(f.tail.empty(), shape == 'C' || shape == 'P') << where;
            if (shape == 'P' || shape == 'E') {
                EXPECT_TRUE(f.head.ends_with(' ')) << where << ": the phrase would run on";
            }
            // The bar keeps the halves apart: without it "a" with "bc" and "ab" with "c" would
            // count as the same framing.
            EXPECT_TRUE(seen.insert(std::string(f.head) + "|" + std::string(f.tail)).second) << where;
        }
    }
}

TEST(PetLines, OpeningsEndInABlank)
{
    // The first 16 framings lead into a topic and need the blank. Number 16 is a complete
    // sentence, so a blank at its end would be a mistake.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_TRUE(thoughtFramings[i].ends_with(' ')) << "framing " << i;
    EXPECT_FALSE(thoughtFramings[16].ends_with(' '));
    for (std::size_t i = 0; i < dreamOpenings.size(); ++i)
        EXPECT_TRUE(dreamOpenings[i].ends_with(' ')) << "dream opening " << i;
}

TEST(PetLines, FixedLinesStandAtTheirNumbers)
{
    const struct {
        Line actual;
        Line expected;
    } cases[] = {
        {starvationNotices[0], "You have allowed Pimbo to starve"},
        {starvationNotices[4], "Pimbo has died"},
        {overeatingWarnings[0], "WARNING: PIMBO MAY BE EATING TO EXCESS!!"},
        {overeatingDrunkWarnings[1], "Pimbo`s drinking has become a threat to his health"},
        {rulerDeathNotices[1], "PIMBO PLOXBY`S HEAD HAS EXPLODED"},
        {endingNotices[0], "I hereby tender my resignation as Prime Minister and leader of the Labour Party"},
        {endingNotices[9], "THE PRIME MINISTER HAS BEEN ASSASSINATED"},
        {soberingLines[9], "If I can just lie down, I`ll be able to sleep it off"},
        {thoughtFramings[0], "Pimbo wonders about "},
        {thoughtFramings[13], "Try as he might, Pimbo can`t understand "},
        {thoughtFramings[16], "Pimbo`s mind is at peace."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(PetLines, ComposedLinesReadAsSentences)
{
    // The phrase is given even for departureLines[0], a complete line, to show that compose leaves
    // it out there. In an E framing it goes between the halves: readingRemarks[11] puts "the trade
    // figures" between "Pimbo devours " and " with mounting excitement".
    const struct {
        const Framed& frame;
        std::string_view phrase;
        std::string_view expected;
    } cases[] = {
        {readingRemarks[11], "the trade figures", "Pimbo devours the trade figures with mounting excitement"},
        {readingRemarks[13], "an economic forecast", "Pimbo reads an economic forecast with concern"},
        {departureLines[10], "his spin doctor", "Pimbo can`t stay - his spin doctor needs him"},
        {departureLines[0], "the Treasury", "Pimbo has an urgent meeting"},
        {returnLines[5], "the British media", "Pimbo`s date with the British media was deeply unsatisfying"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compose(c.frame, c.phrase), c.expected);
}

} // namespace
