// The words of the speech clips: read from the phrase table the clips are made
// from, one for every clip the speech can draw, and the caption following the
// clip that sounds, from its start to its end.
#include "policy/Speech.h"
#include "policy/SpeechWords.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pm::test {
namespace {

TEST(SpeechWords, ReadsTheWordsOfEachLineAndSkipsWhatIsNoClip)
{
    const SpeechWords words = SpeechWords::parse(
        "# a comment\t1\n"
        "1\t1,3\tMy friends.\n"
        "19\t4\tOnwards, together!\tspeed=150 applause=2\r\n"
        "\n"
        "x2\t1\tNot a number\n"
        "3\t1\n"                      // no words
        "0\t1\tNo clip zero\n"
        "-4\t1\tNo clip below it\n"
        "5\t2\tIt`s the last line, without an end");
    struct Case {
        int16_t clip;
        const char* words;
    };
    const Case cases[] = {
        {1, "My friends."}, {19, "Onwards, together!"}, {5, "It`s the last line, without an end"},
        {2, ""}, {3, ""}, {0, ""}, {-4, ""}, {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words.of(c.clip), c.words) << c.clip;
    EXPECT_EQ(words.size(), 3u);
}

TEST(SpeechWords, AMissingTableHasNoWords)
{
    TempDir dir;
    const SpeechWords words = SpeechWords::load(dir / "speech.txt");
    EXPECT_EQ(words.size(), 0u);
    EXPECT_EQ(words.of(7), "");
}

TEST(SpeechWords, TheInstalledTableHasTheWordsOfEveryClipTheSpeechDraws)
{
    const SpeechWords words =
        SpeechWords::load(std::filesystem::path(POCKETMIN_SOUNDS_DIR) / speechWordsFileName);
    for (int16_t phase = 1; phase <= 4; ++phase)
        for (int16_t clip : speech::clipsOf(phase))
            EXPECT_FALSE(words.of(clip).empty()) << "clip " << clip;
    EXPECT_EQ(words.size(), 67u);
    EXPECT_EQ(words.of(53), "Hello, New Britain!");
}

TEST(SpeechWords, TheCaptionFollowsTheClipThatSounds)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "install");
    for (int clip : {73, 7, 72, 30})
        dir.write("install/" + std::to_string(clip) + ".pbx", "RIFF");
    const SpeechWords words = SpeechWords::parse("7\t1,3\tA simple message.\n"
                                                 "72\t1\tA second thought.\n"
                                                 "30\t2\tWe will deliver.\n");
    ScriptedRandom random;
    FixedClock clock;
    FakePlayer player;
    Speechmaker maker(random, clock, player, dir / "install");
    maker.rnd();
    const auto caption = [&] { return std::string(words.of(maker.clipSounding())); };

    EXPECT_EQ(caption(), "");  // nothing sounds before the speech starts
    random.expect(26, 0);       // phase 1: clip 7
    maker.setSp(true);
    maker.speek();
    EXPECT_EQ(caption(), "A simple message.");
    maker.speek();  // a step in the middle of the clip changes nothing
    EXPECT_EQ(caption(), "A simple message.");

    random.expect(26, 25);  // clip 72
    maker.clipFinished(MediaPlayer::Completion::Successful);
    EXPECT_EQ(caption(), "A second thought.");

    maker.setSp(false);  // "Shut up!": the clip sounding plays to its end, words and all
    maker.speek();
    EXPECT_EQ(caption(), "A second thought.");
    maker.clipFinished(MediaPlayer::Completion::Successful);
    EXPECT_EQ(maker.clipSounding(), 0);
    EXPECT_EQ(caption(), "");

    random.expect(18, 13);  // on again: phase 2, clip 30
    maker.setSp(true);
    maker.speek();
    EXPECT_EQ(caption(), "We will deliver.");
    maker.clipFinished(MediaPlayer::Completion::Aborted);  // any end ends the words
    EXPECT_EQ(caption(), "");
    EXPECT_TRUE(random.done());
}

} // namespace
} // namespace pm::test
