// The people's policy forum: where an idea lands in the statements database,
// with which stance, what the pet answers, and that no idea can reach beyond
// its own value in the settings file.
#include "support/Fakes.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace pm;
using pm::test::PetRig;

// Two general statements with their stances, so the next idea takes key 3. The health and popular
// values are there to show whether an idea's text can overwrite them.
const std::string kDatabase =
    "[pimbo1]\nhealth=50\npopular=3\n\n"
    "[general]\nnumber=2\n1=Every citizen will receive a pamphlet explaining the other pamphlets\n"
    "2=The Cabinet will meet in a marquee to bring government closer to the garden\n\n"
    "[generals]\n1=0\n2=1\n";

class ForumTest : public ::testing::Test {
protected:
    ForumTest()
    {
        // The settings go in before the first visit, and the old line is shown once here. The
        // count of shows is therefore not zero when a test begins, and tests compare it with a
        // value taken beforehand.
        rig.writeSettings(kDatabase);
        pet.shownStatement = "******";
        pet.voiceLine = "Old line";
        pet.showVoiceLine();
    }

    // One visit that sends in idea (nothing: Cancel) and whose reply draw is reply.
    void submit(std::optional<std::string> idea, int32_t reply = 0)
    {
        rig.host.forumAnswer = std::move(idea);
        // A cancelled visit must make no draw, so none is scripted for it. An empty idea is still
        // an idea and does get its reply draw.
        if (rig.host.forumAnswer)
            rig.random.expect(18, reply);
        pet.forum();
    }

    std::string read(std::string_view section, std::string_view key) const
    {
        // The default cannot be mistaken for a stance or an idea, so a key that was not written
        // shows up as such in the failure message.
        return IniFile(pet.paths().settingsFile).ReadString(section, key, "<missing>");
    }

    // Must stay declared before pet, which refers into it: members are initialised in the order of
    // their declaration.
    PetRig rig;
    Ploxby& pet = rig.pet;
};

TEST_F(ForumTest, StanceIsThePetsLeaningInTheGeneralArea)
{
    // The limits are the same on both sides of zero: up to 5 gives 0, from 6 gives 1, from 21
    // gives 2 and from 31 gives 3, with the sign of the leaning. INT32_MIN is included because it
    // has no positive counterpart, so a plain negation would overflow.
    const struct {
        int32_t general, stance;
    } cases[] = {{25, 2},  {-3, 0},  {-40, -3}, {0, 0},   {5, 0},  {6, 1},   {20, 1},
                 {21, 2},  {30, 2},  {31, 3},   {-5, 0},  {-6, -1}, {-20, -1}, {-21, -2},
                 {-30, -2}, {-31, -3}, {INT32_MAX, 3}, {INT32_MIN, -3}};
    // The count in the database. Each visit adds one idea, so the first case is read back from key
    // 3 and the last of the eighteen from key 20.
    int key = 2;
    for (const auto& c : cases) {
        pet.general = c.general;
        submit("Replace the Treasury with a very large piggy bank");
        ++key;
        EXPECT_EQ(read("generals", std::to_string(key)), std::to_string(c.stance)) << c.general;
    }
    EXPECT_TRUE(rig.random.done());
}

// Where the first two ideas go for every kind of count the file may hold.
TEST(Forum, IdeasTakeConsecutiveKeysAfterTheCount)
{
    // The first idea goes to the count plus one, so -7 leads to -6. A count that is missing or not
    // a number acts like -1 and leads to key 0. At 2147483647 the sum wraps round to INT32_MIN.
    const struct {
        const char* name;
        const char* numberLine;  // nullptr: no file at all
        int32_t firstKey;
    } cases[] = {
        {"count 2", "number=2\n", 3},
        {"count missing", "", 0},
        {"count not a number", "number=several\n", 0},
        {"count negative", "number=-7\n", -6},
        {"no file", nullptr, 0},
        {"count at the top of the range", "number=2147483647\n", INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PetRig rig;
        if (c.numberLine)
            rig.writeSettings(std::string("[general]\n") + c.numberLine + "1=An old idea\n[generals]\n1=0\n");
        rig.host.forumAnswer = "Put a speed camera on every cow";
        rig.random.expect(18, 0);
        rig.pet.forum();
        rig.host.forumAnswer = "Tax the weather";
        rig.random.expect(18, 1);
        rig.pet.forum();
        EXPECT_TRUE(rig.random.done());

        const IniFile ini(rig.pet.paths().settingsFile);
        // Added as unsigned numbers so that the step is defined for every key; after INT32_MIN the
        // second idea goes to -2147483647.
        const int32_t second = static_cast<int32_t>(static_cast<uint32_t>(c.firstKey) + 1u);
        EXPECT_EQ(ini.ReadString("general", std::to_string(c.firstKey), ""), "Put a speed camera on every cow");
        EXPECT_EQ(ini.ReadString("general", std::to_string(second), ""), "Tax the weather");
        // The stored count is the key of the last idea, not the number of ideas in the file. After
        // a missing count, two visits leave it at 1.
        EXPECT_EQ(ini.ReadString("general", "number", ""), std::to_string(second));
        // The default of 99 is no possible stance, so a key that was not written cannot pass for a
        // stored 0.
        EXPECT_EQ(ini.ReadInteger("generals", std::to_string(c.firstKey), 99), 0);
        EXPECT_EQ(ini.ReadInteger("generals", std::to_string(second), 99), 0);
        EXPECT_EQ(rig.pet.forumCount, second);
        if (c.numberLine && c.firstKey != 0) {  // with no count the second idea takes key 1
            EXPECT_EQ(ini.ReadString("general", "1", ""), "An old idea");
        }
    }
}

TEST_F(ForumTest, IdeaStaysOnePlainValueWhateverItHolds)
{
    // Line breaks would start new lines in the file, and with them a section and keys of the
    // idea's own. Each control character becomes one space, so the carriage return, line feed and
    // zero byte after 999 show as three spaces below. Brackets and equals signs inside the value
    // are kept.
    std::string idea = "[x] Abolish = signs\n[pimbo1]\nhealth=999\r\n";
    // Appended by itself because a string built from a literal stops at the first zero byte.
    idea += '\0';
    idea += "popular=999";
    submit(idea);

    IniFile::clearCache();  // read the file as a fresh start would
    const IniFile ini(pet.paths().settingsFile);
    EXPECT_EQ(ini.ReadString("general", "3", ""),
              "[x] Abolish = signs [pimbo1] health=999   popular=999");
    EXPECT_EQ(ini.ReadInteger("general", "number", 0), 3);
    EXPECT_EQ(ini.ReadInteger("generals", "3", 99), 0);
    EXPECT_EQ(ini.ReadInteger("pimbo1", "health", 0), 50);
    EXPECT_EQ(ini.ReadInteger("pimbo1", "popular", 0), 3);
    EXPECT_EQ(ini.ReadString("general", "1", ""),
              "Every citizen will receive a pamphlet explaining the other pamphlets");
    // Nothing else grew a line: the file is the old one plus the three keys.
    const std::string text = rig.settings();
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // Two new lines for three keys: the idea and its stance are added, while number is changed in
    // place.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              std::count(kDatabase.begin(), kDatabase.end(), '\n') + 2);
    // Loads the pet from the file again, to show that the values smuggled into the idea do not
    // reach it that way either.
    pet.loder();
    EXPECT_EQ(pet.health, 50);
    EXPECT_EQ(pet.popular, 3);
}

TEST_F(ForumTest, IdeaIsCutTo255Characters)
{
    // 304 characters, so the cut leaves the first four and 251 of the z's. Both the pet's copy and
    // the stored value are held to the same length.
    const std::string idea = "Ban " + std::string(300, 'z');
    submit(idea);
    EXPECT_EQ(pet.forumIdea.str(), idea.substr(0, 255));
    EXPECT_EQ(read("general", "3"), idea.substr(0, 255));
}

TEST_F(ForumTest, CancelLeavesTheFileAloneAndShowsTheLine)
{
    const std::string before = rig.settings();
    // Changed without being shown, as if a tick had run while the question was open. Cancelling
    // must show this line and not the one that was on display before.
    pet.voiceLine = "A line from the tick meanwhile";
    const int shows = rig.host.voiceShows;
    submit(std::nullopt);
    EXPECT_EQ(rig.settings(), before);
    EXPECT_EQ(rig.host.voiceShows, shows + 1);
    EXPECT_EQ(rig.host.shownCaption, "A line from the tick meanwhile");
    EXPECT_EQ(rig.host.shownColour, colors::black);
    EXPECT_TRUE(rig.random.bounds().empty());
}

TEST_F(ForumTest, EmptyIdeaIsNotStoredButStillAnswered)
{
    const std::string before = rig.settings();
    // Draw 16 brings the reply checked below, so the answer does not depend on anything having
    // been stored.
    submit("", 16);
    EXPECT_EQ(rig.settings(), before);
    EXPECT_EQ(rig.host.shownCaption, "A policy report will be issued shortly");
    EXPECT_TRUE(rig.random.done());
}

// The reply ends a statement on display, except for draw 2, which says nothing.
TEST(Forum, ReplyDrawTwoLeavesTheStatementOnDisplay)
{
    const struct {
        int32_t reply;
        const char* caption;
        Pixel colour;
    } cases[] = {
        {0, "Your suggestion has been passed to the relevant department", colors::black},
        {2, "Teachers will be paid by results, and the results will be mine", colors::maroon},
        {11, "Your idea will now enter a stringent watering-down process!", colors::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        PetRig rig;
        rig.writeSettings("[social]\nnumber=1\n1=Teachers will be paid by results, and the results will be mine\n"
                          "[socials]\n1=0\n");
        Ploxby& pet = rig.pet;
        pet.shownStatement = "******";
        pet.voiceLine = "Old line";
        // Puts a real statement on display first, through commnt, so that there is something for
        // the reply to end.
        pet.statementRequest = 1;
        pet.previousLine = pet.voiceLine;
        rig.random.expect(1, 0).expect(0, 0);
        pet.commnt();
        pet.showVoiceLine();
        // Without a statement in maroon at this point, the case for draw 2 would have nothing to
        // leave in place, so the test stops here.
        ASSERT_EQ(pet.voiceColour(), colors::maroon);

        rig.host.forumAnswer = "Bring back the stocks for people who talk in cinemas";
        rig.random.expect(18, c.reply);
        pet.forum();
        EXPECT_EQ(rig.host.shownCaption, c.caption);
        EXPECT_EQ(rig.host.shownColour, c.colour);
        // Maroon stands for a statement on display, so the expected colour also tells whether the
        // statement should have survived the reply.
        EXPECT_EQ(pet.statementOnDisplay(), c.colour == colors::maroon);
    }
}

TEST_F(ForumTest, RefusedWriteEndsTheVisitWithoutReply)
{
    std::filesystem::permissions(pet.paths().settingsFile, std::filesystem::perms::owner_read
                                     | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    const std::string before = rig.settings();
    const int shows = rig.host.voiceShows;
    // Set directly and not through submit, which would script a reply draw that this visit must
    // not make.
    rig.host.forumAnswer = "Nationalise the weekend";
    EXPECT_THROW(pet.forum(), SettingsError);
    // The idea is written before the reply is drawn. A failed write therefore leaves the
    // generator, the line, the count of shows and the file as they were.
    EXPECT_TRUE(rig.random.bounds().empty());
    EXPECT_EQ(rig.host.voiceShows, shows);
    EXPECT_EQ(pet.voiceLine.str(), "Old line");
    EXPECT_EQ(rig.settings(), before);
}

} // namespace
