// The speechmaker: two clips a phase through the four phases, phase 3 going
// round again on a coin toss, missing clips drawn again, a damaged install
// starting nothing, the button pausing at a clip boundary, and a clip that
// cannot be played reported once and then passed over like a missing one.
#include "policy/Speech.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pm::test {
namespace {

using Completion = MediaPlayer::Completion;

struct SpeechRig {
    explicit SpeechRig(const std::set<int>& clips)
    {
        std::filesystem::create_directories(dir / "install");
        for (int n : clips)
            dir.write("install/" + std::to_string(n) + ".pbx", "RIFF");
        maker.rnd();
    }
    std::string clip(int n) const { return "open " + (dir / "install" / (std::to_string(n) + ".pbx")).string(); }
    std::vector<std::string> opens() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : player.log)
            if (entry.starts_with("open "))
                out.push_back(entry);
        return out;
    }
    TempDir dir;
    ScriptedRandom random;
    FixedClock clock;
    FakePlayer player;
    Speechmaker maker{random, clock, player, dir / "install"};
};

std::set<int> allClips()
{
    std::set<int> clips;
    for (int phase = 1; phase <= 4; ++phase)
        for (int16_t n : speech::clipsOf(static_cast<int16_t>(phase)))
            clips.insert(n);
    return clips;
}

TEST(Speech, TheTablesUseSixtySevenClipsFromOneTo74)
{
    const std::set<int> clips = allClips();
    EXPECT_EQ(clips.size(), 67u);
    for (int unused : {10, 13, 14, 20, 21, 24, 51})
        EXPECT_EQ(clips.count(unused), 0u) << unused;
    EXPECT_EQ(*clips.begin(), 1);
    EXPECT_EQ(*clips.rbegin(), 74);
}

TEST(Speech, TwoClipsAPhaseWithTheRhetoricRepeatingOnACoinToss)
{
    SpeechRig rig(allClips());
    EXPECT_EQ(rig.maker.speechDir(), (rig.dir / "install" / "").string());
    rig.maker.setSp(true);
    // phase: draws of the next step, and the clip it starts
    struct Step {
        int16_t phase;
        Draws draws;
        int clip;
    };
    const Step steps[] = {
        {1, {{26, 0}}, 7},           {1, {{26, 25}}, 72},
        {2, {{18, 13}}, 30},         {2, {{18, 14}}, 30},  // listed twice, played twice
        {3, {{33, 22}}, 28},         {3, {{33, 1}}, 74},
        {3, {{2, 0}, {33, 32}}, 23},  // phase 3 again
        {3, {{33, 0}}, 9},
        {4, {{2, 1}, {12, 0}}, 73},  {4, {{12, 11}}, 19},
        {1, {{26, 3}}, 6},
    };
    bool first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE("clip " + std::to_string(s.clip));
        script(rig.random, s.draws);
        if (first)
            rig.maker.speek();  // the button
        else
            rig.maker.clipFinished(Completion::Successful);
        first = false;
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.maker.speechPhase(), s.phase);
        ASSERT_FALSE(rig.opens().empty());
        EXPECT_EQ(rig.opens().back(), rig.clip(s.clip));
        EXPECT_EQ(rig.player.log.back(), "play");  // not waited for
        EXPECT_EQ(rig.maker.clipNumber(), -1);
        EXPECT_TRUE(rig.player.notify);
    }
    EXPECT_EQ(rig.opens().size(), std::size(steps));
}

TEST(Speech, AMissingClipIsDrawnAgainAndAPhaseWithoutClipsStartsNothing)
{
    SpeechRig rig({73, 61});  // of phase 1 only 61 is there
    rig.maker.setSp(true);
    script(rig.random, {{26, 0}, {26, 2}, {26, 1}});  // 7 and 60 are missing
    rig.maker.speek();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.opens(), std::vector<std::string>{rig.clip(61)});

    // Phase 1 again for the second clip; then phase 2 has none of its clips.
    script(rig.random, {{26, 1}});
    rig.maker.clipFinished(Completion::Successful);
    rig.maker.clipFinished(Completion::Successful);  // no draw at all: none could be found
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.maker.speechPhase(), 2);
    EXPECT_EQ(rig.opens().size(), 2u);
    EXPECT_TRUE(rig.maker.clipDue());
    EXPECT_FALSE(rig.maker.retryWanted());

    // The button still works and still starts nothing.
    rig.maker.setSp(false);
    rig.maker.speek();
    rig.maker.setSp(true);
    rig.maker.speek();
    EXPECT_EQ(rig.opens().size(), 2u);
}

TEST(Speech, TurnedOffTheClipPlaysOutAndTurnedOnTheSamePhaseGoesOn)
{
    SpeechRig rig(allClips());
    rig.maker.setSp(true);
    script(rig.random, {{26, 0}});
    rig.maker.speek();
    rig.maker.setSp(false);
    rig.maker.speek();
    EXPECT_EQ(rig.player.log.back(), "play") << "the playing clip was cut off";
    EXPECT_TRUE(rig.maker.clipPlaying());

    rig.maker.clipFinished(Completion::Successful);  // no draw, no next clip
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.player.log.back(), "close");
    EXPECT_EQ(rig.opens().size(), 1u);
    EXPECT_EQ(rig.maker.phaseClips(), 1);
    EXPECT_FALSE(rig.player.notify);

    rig.maker.setSp(true);
    script(rig.random, {{26, 4}});
    rig.maker.speek();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.opens().back(), rig.clip(59));
    EXPECT_EQ(rig.maker.speechPhase(), 1);
}

// A clip that is there but cannot be played: the step that tries it reports
// it, once, and asks for another step; from then on it counts as missing, so
// the next steps draw past it, and the speech goes on with the others.
TEST(Speech, AClipThatCannotBePlayedIsReportedOnceThenCountsAsMissing)
{
    SpeechRig rig(allClips());
    rig.maker.setSp(true);
    rig.player.failOnOpen = true;
    script(rig.random, {{26, 0}});  // 7
    try {
        rig.maker.speek();
        ADD_FAILURE() << "the damaged clip was not reported";
    } catch (const DeviceError& error) {
        EXPECT_NE(std::string(error.what()).find("7.pbx"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(rig.random.done());
    EXPECT_TRUE(rig.maker.retryWanted());
    EXPECT_TRUE(rig.maker.clipDue());
    EXPECT_EQ(rig.opens(), std::vector<std::string>{rig.clip(7)});

    // The retry draws past 7, as past a missing clip, and plays 61.
    rig.player.failOnOpen = false;
    script(rig.random, {{26, 0}, {26, 1}});
    EXPECT_NO_THROW(rig.maker.speek());
    EXPECT_TRUE(rig.random.done());
    EXPECT_FALSE(rig.maker.retryWanted());
    EXPECT_TRUE(rig.maker.clipPlaying());

    // The second clip of the phase, and the rhetoric later on, never open it again.
    script(rig.random, {{26, 0}, {26, 0}, {26, 2}});
    EXPECT_NO_THROW(rig.maker.clipFinished(Completion::Successful));
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.opens(), (std::vector<std::string>{rig.clip(7), rig.clip(61), rig.clip(60)}));
}

// Without the clips installed nothing is due at the start, and the first step
// takes that for a finished clip, as it always has.
TEST(Speech, WithoutClipsInstalledTheyAreLookedForInTheCurrentFolder)
{
    SpeechRig rig({});
    EXPECT_EQ(rig.maker.speechDir(), "");
    EXPECT_FALSE(rig.maker.clipDue());
    rig.maker.speek();
    EXPECT_TRUE(rig.maker.clipDue());
    EXPECT_EQ(rig.maker.phaseClips(), 1);
    EXPECT_EQ(rig.player.log, std::vector<std::string>{"close"});
}

} // namespace
} // namespace pm::test
