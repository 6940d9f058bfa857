// The job generator: three title parts from the settings file in one of the
// fourteen framings, on a navy label that the next display turns black.
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pm;
using pm::test::PetRig;

// Three title lists with keys 0 to 52; key 30 of the second list is missing.
std::string titleLists()
{
    std::string ini = "[pimbo1]\nhealth=100\n";
    for (int list = 1; list <= 3; ++list) {
        ini += "[title" + std::to_string(list) + "]\n";
        for (int k = 0; k <= 52; ++k)
            if (!(list == 2 && k == 30))
                ini += std::to_string(k) + "=T" + std::to_string(list) + "-" + std::to_string(k) + "\n";
    }
    return ini;
}

class JobsTest : public ::testing::Test {
protected:
    JobsTest()
    {
        pet.shownStatement = "******";
        pet.voiceLine = "Old line";
        pet.showVoiceLine();
    }

    void click(int32_t k1, int32_t k2, int32_t k3, int32_t framing)
    {
        rig.random.expect(52, k1).expect(52, k2).expect(52, k3).expect(14, framing);
        pet.joby();
        EXPECT_TRUE(rig.random.done());
    }

    PetRig rig;
    Ploxby& pet = rig.pet;
};

TEST_F(JobsTest, TitleComesFromKeysZeroToFiftyOneInItsFraming)
{
    rig.writeSettings(titleLists());
    const struct {
        int32_t k1, k2, k3, framing;
        const char* line;
        const char* topic;
    } cases[] = {
        {0, 0, 0, 0, "New government position announced: T1-0 T2-0 T3-0", "T1-0 T2-0"},
        {51, 51, 51, 8, "WANTED: T1-51 T2-51 T3-51", "T1-51 T2-51"},
        {5, 6, 7, 2, "T1-5 T2-6 T3-7 appointed to head new working party", "T1-5 T2-6"},
        {1, 30, 2, 0, "New government position announced: T1-1  T3-2", "T1-1 "},  // a missing key
    };
    for (const auto& c : cases) {
        click(c.k1, c.k2, c.k3, c.framing);
        EXPECT_EQ(pet.voiceLine.str(), c.line);
        EXPECT_EQ(pet.thoughtTopic.str(), c.topic);
        EXPECT_EQ(rig.host.shownCaption, c.line);
    }
}

TEST_F(JobsTest, MissingListsLeaveTheFramingAndTwoBlanks)
{
    click(17, 3, 44, 0);  // no settings file at all
    EXPECT_EQ(pet.voiceLine.str(), "New government position announced:   ");
    EXPECT_EQ(pet.thoughtTopic.str(), " ");
    rig.writeSettings("[pimbo1]\nhealth=100\n");
    click(0, 51, 9, 2);
    EXPECT_EQ(pet.voiceLine.str(), "   appointed to head new working party");
}

TEST_F(JobsTest, LineShowsAtOnceOnNavyUntilTheNextDisplay)
{
    // A statement on display ends: the job line is no statement.
    rig.writeSettings(titleLists() + "[social]\nnumber=1\n1=Old line becomes policy\n[socials]\n1=0\n");
    pet.statementRequest = 1;
    pet.previousLine = pet.voiceLine;
    rig.random.expect(1, 0).expect(0, 0);
    pet.commnt();
    ASSERT_TRUE(pet.statementOnDisplay());

    const int shows = rig.host.voiceShows;
    click(3, 4, 5, 8);
    EXPECT_EQ(rig.host.voiceShows, shows + 1);
    EXPECT_EQ(rig.host.shownCaption, "WANTED: T1-3 T2-4 T3-5");
    EXPECT_EQ(rig.host.shownColour, colors::navy);
    click(6, 7, 8, 0);  // a second click before the message tick: navy again
    EXPECT_EQ(rig.host.shownColour, colors::navy);
    EXPECT_FALSE(pet.statementOnDisplay());

    pet.showVoiceLine();  // the message tick's display
    EXPECT_EQ(rig.host.shownCaption, "New government position announced: T1-6 T2-7 T3-8");
    EXPECT_EQ(rig.host.shownColour, colors::black);
    pet.adpop();
    EXPECT_EQ(pet.voiceLine.str(), "You can`t vote on that!");
}

TEST_F(JobsTest, LongPartsAreCutAt255AfterEachJoin)
{
    const std::string a(200, 'a'), b(200, 'b'), c(200, 'c');
    rig.writeSettings("[title1]\n0=" + a + "\n[title2]\n0=" + b + "\n[title3]\n0=" + c + "\n");
    const std::string topic = a + " " + b.substr(0, 54);
    click(0, 0, 0, 2);
    EXPECT_EQ(pet.thoughtTopic.str(), topic);
    EXPECT_EQ(pet.voiceLine.str(), topic);  // the title is full: no room for the suffix
    click(0, 0, 0, 8);
    EXPECT_EQ(pet.voiceLine.str(), ("WANTED: " + topic).substr(0, 255));
}

} // namespace
