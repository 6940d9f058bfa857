// The SDL players against SDL's own stand-in drivers: "disk" writes what would
// have sounded into a file, "dummy" plays in real time into nothing, and a
// driver name that does not exist stands for a machine with no audio at all.
// SDL reads SDL_AUDIODRIVER when its audio starts, so every case shuts the
// shared device down first and sets its driver before the first sound.
#include "SpeechWindow.h"
#include "services/SdlMediaPlayer.h"
#include "media/WaveLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pm::MediaPlayer;
using pm::SdlAudio;
using pm::SdlMediaPlayer;
using Completion = MediaPlayer::Completion;
using Kind = SdlMediaPlayer::Kind;
using Clock = std::chrono::steady_clock;

std::string soundFile(const char* name)
{
#ifdef POCKETMIN_SOUND_DIR
    return (fs::path(POCKETMIN_SOUND_DIR) / name).string();
#else
    return (fs::path(__FILE__).parent_path() / "../../content/sounds" / name).string();
#endif
}

fs::path tempDir()
{
    fs::path dir = fs::temp_directory_path() / ("pocketmin_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A plain 16-bit mono wave of a 440 Hz tone.
std::string writeTone(const char* name, double seconds)
{
    const int rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::string path = (tempDir() / name).string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate))));
    return path;
}

void runEvents(std::chrono::milliseconds ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class AudioTest : public ::testing::Test {
protected:
    void useDriver(const char* driver)
    {
        SdlAudio::instance().shutdown();
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    void TearDown() override
    {
        SdlAudio::instance().setIdleDelay(5000ms);
        SdlAudio::instance().shutdown();
        std::error_code ec;
        fs::remove_all(tempDir(), ec);
    }
};

TEST_F(AudioTest, DiskDriverReceivesTheSamplesOfAWaitedEffect)
{
    const std::string raw = (tempDir() / "disk.raw").string();
    fs::remove(raw);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    useDriver("disk");

    SdlMediaPlayer effect(Kind::Wave);
    effect.open(soundFile("eat.pbx"));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "the disk device did not open";
    ASSERT_EQ(format, AUDIO_S16SYS);
    effect.play(true);
    EXPECT_FALSE(effect.isPlaying());
    effect.close();
    SdlAudio::instance().shutdown(); // closing the device flushes the file

    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    // eat.pbx is a quarter second normalised to -1 dBFS: its loud part must
    // have reached the device, not just the silence around it.
    ASSERT_GE(samples.size(), static_cast<size_t>(0.25 * rate * channels));
    const auto loud = std::count_if(samples.begin(), samples.end(),
                                    [](int16_t v) { return std::abs(int(v)) > 4000; });
    int peak = 0;
    for (int16_t v : samples)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 16000);
    EXPECT_GT(loud, 200);
}

// Read back what the disk driver wrote.
std::vector<int16_t> diskSamples(const std::string& raw)
{
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}

TEST_F(AudioTest, TheSpeechPlaysRealClipsOneAfterTheOther)
{
    const std::string raw = (tempDir() / "speech.raw").string();
    fs::remove(raw);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    useDriver("disk");
    // The disk driver starts its file again whenever the device reopens: on a
    // busy machine the pause between the clips could outlast the idle delay.
    SdlAudio::instance().setIdleDelay(60s);

    pm::LcgRandom random;
    pm::SystemClock clock;
    pm::SpeechWindow speechmaker(random, clock, fs::path(POCKETMIN_SOUNDS_DIR) / "speech");
    speechmaker.sp()->setChecked(true);
    ASSERT_EQ(speechmaker.speech().clipsStarted(), 1u);
    // The first clip ends by itself and the second follows it.
    const auto start = Clock::now();
    while (speechmaker.speech().clipsStarted() < 2 && secondsSince(start) < 10)
        runEvents(50ms);
    EXPECT_EQ(speechmaker.speech().clipsStarted(), 2u);
    speechmaker.sp()->setChecked(false);
    SdlAudio::instance().shutdown();

    const std::vector<int16_t> samples = diskSamples(raw);
    const auto loud = std::count_if(samples.begin(), samples.end(),
                                    [](int16_t v) { return std::abs(int(v)) > 4000; });
    EXPECT_GT(samples.size(), 44100u);  // at least half a second of stereo
    EXPECT_GT(loud, 1000);
}

// Every shipped clip and effect: its header tells the length SDL plays it for,
// so a silent clip lasts as long as it would have sounded.
TEST_F(AudioTest, EveryShippedWaveLastsWhatItsHeaderSays)
{
    useDriver("dummy");
    int checked = 0;
    for (const fs::path& folder : {fs::path(POCKETMIN_SOUNDS_DIR), fs::path(POCKETMIN_SOUNDS_DIR) / "speech"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".pbx")
                continue;
            const auto header = pm::waveFileLength(entry.path());
            ASSERT_TRUE(header.has_value()) << entry.path();
            SdlMediaPlayer player(Kind::Wave);
            player.open(entry.path().string());
            ASSERT_TRUE(SdlAudio::instance().isOpen());
            EXPECT_NEAR(double(player.length().count()), double(header->count()), 2.0) << entry.path();
            EXPECT_GT(header->count(), 100) << entry.path();
            ++checked;
        }
    }
    EXPECT_GE(checked, 67 + 7);
}

// Silent (muted, quiet, no device), the speech's clip still lasts its own
// length: the end of each clip is looked for when its sound would have ended.
TEST_F(AudioTest, ASilentSpeechGivesEachClipItsOwnLength)
{
    useDriver("dummy");
    SdlAudio::instance().setSilent(true);
    pm::LcgRandom random;
    pm::SystemClock clock;
    const fs::path clips = fs::path(POCKETMIN_SOUNDS_DIR) / "speech";
    pm::SpeechWindow speechmaker(random, clock, clips);
    auto* clipEnd = speechmaker.findChild<QTimer*>(QStringLiteral("clipEnd"));
    ASSERT_NE(clipEnd, nullptr);
    speechmaker.sp()->setChecked(true);
    for (int clip = 0; clip < 3; ++clip) {
        const int16_t sounding = speechmaker.speech().clipSounding();
        ASSERT_NE(sounding, 0);
        EXPECT_FALSE(SdlAudio::instance().isOpen());
        const auto length = pm::waveFileLength(clips / (std::to_string(sounding) + ".pbx"));
        ASSERT_TRUE(length.has_value());
        ASSERT_TRUE(clipEnd->isActive());
        EXPECT_EQ(clipEnd->interval(), length->count()) << "clip " << sounding;
        // On to the next clip without waiting for this one.
        const uint64_t started = speechmaker.speech().clipsStarted();
        clipEnd->start(0);
        for (int i = 0; i < 100 && speechmaker.speech().clipsStarted() == started; ++i)
            runEvents(10ms);
        ASSERT_EQ(speechmaker.speech().clipsStarted(), started + 1);
    }
    speechmaker.sp()->setChecked(false);
    SdlAudio::instance().setSilent(false);
}

TEST_F(AudioTest, WaitedEffectTakesItsLengthAndNoticesItsEnd)
{
    useDriver("dummy");
    const std::string tone = writeTone("tone.wav", 0.3);
    SdlMediaPlayer effect(Kind::Wave);
    effect.setNotify(true);

    // Cut short by close, then by a new play, then left to end by itself.
    effect.open(tone);
    effect.play(false);
    EXPECT_TRUE(effect.isPlaying());
    effect.close();
    EXPECT_EQ(effect.completion(), Completion::Aborted);

    effect.open(tone);
    effect.play(false);
    effect.play(false);
    EXPECT_EQ(effect.completion(), Completion::Superseded);
    const auto started = Clock::now();
    while (effect.completion() != Completion::Successful && secondsSince(started) < 3)
        SDL_Delay(5);
    EXPECT_EQ(effect.completion(), Completion::Successful);
    EXPECT_GT(secondsSince(started), 0.2);

    // A waited play holds the caller for the sound's length.
    effect.play(false);
    effect.close();
    ASSERT_EQ(effect.completion(), Completion::Aborted);
    effect.open(tone);
    const auto waited = Clock::now();
    effect.play(true);
    EXPECT_GT(secondsSince(waited), 0.2);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.completion(), Completion::Successful);
    effect.close();
}

TEST_F(AudioTest, MusicPlaysOnceAndStopsOnClose)
{
    useDriver("dummy");
    SdlMediaPlayer music(Kind::Music);
    ASSERT_NO_THROW(music.open(soundFile("things.mid")));
    ASSERT_NO_THROW(music.play(false));
    runEvents(200ms);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NO_THROW(music.close());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_NO_THROW(music.close()); // closing twice is harmless
}

TEST_F(AudioTest, DeviceClosesWhenIdleButNotUnderTheMusic)
{
    useDriver("dummy");
    SdlAudio& audio = SdlAudio::instance();
    audio.setIdleDelay(150ms);
    const std::string tone = writeTone("blip.wav", 0.05);

    SdlMediaPlayer effect(Kind::Wave), music(Kind::Music);
    effect.open(tone);
    effect.play(true);
    effect.close();
    ASSERT_TRUE(audio.isOpen());
    runEvents(400ms);
    EXPECT_FALSE(audio.isOpen()) << "an idle device stays open";

    music.open(soundFile("things.mid"));
    music.play(false);
    runEvents(600ms);
    EXPECT_TRUE(audio.isOpen()) << "the device closed under the music";
    EXPECT_TRUE(music.isPlaying());

    // The effect player reopens the device on its own after the idle close.
    effect.open(tone);
    effect.play(true);
    EXPECT_TRUE(audio.isOpen());
    music.close();
    effect.close();
    runEvents(400ms);
    EXPECT_FALSE(audio.isOpen());
}

TEST_F(AudioTest, FileThatIsNoSoundIsADeviceError)
{
    useDriver("dummy");
    const std::string text = (tempDir() / "notes.pbx").string();
    std::ofstream(text) << "Minutes of the last meeting of the committee.\n";
    for (Kind kind : {Kind::Wave, Kind::Music}) {
        SdlMediaPlayer player(kind);
        try {
            player.open(text);
            ADD_FAILURE() << "a text file opened as sound";
        } catch (const pm::DeviceError& e) {
            EXPECT_STRNE(e.what(), "");
        }
        EXPECT_NO_THROW(player.play(true)); // nothing is open after the failure
    }
}

// A damaged clip of the speech shows the error box once; the retry a second
// later passes it over like a missing clip instead of opening it again.
TEST_F(AudioTest, ASpeechClipThatIsNoSoundIsReportedOnceThenPassedOver)
{
    useDriver("dummy");
    const fs::path dir = tempDir() / "damaged";
    fs::create_directories(dir);
    for (const char* name : {"7.pbx", "73.pbx"})  // of the opening phase only 7
        std::ofstream(dir / name) << "Minutes of the last meeting of the committee.\n";
    QStringList reports;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&reports] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reports << box->text();
            box->done(0);
        }
    });
    closer.start(20);

    pm::LcgRandom random;
    pm::SystemClock clock;
    pm::SpeechWindow speechmaker(random, clock, dir);
    speechmaker.sp()->setChecked(true);
    runEvents(2500ms);  // past two retries' worth
    speechmaker.sp()->setChecked(false);

    ASSERT_EQ(reports.size(), 1) << reports.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("7.pbx"))) << reports[0].toStdString();
    EXPECT_EQ(speechmaker.speech().clipsStarted(), 0u);
    EXPECT_FALSE(speechmaker.speech().retryWanted());
}

TEST_F(AudioTest, WithoutAudioEverythingIsSilentAndQuick)
{
    useDriver("no-such-driver");
    const std::string text = (tempDir() / "notes.pbx").string();
    std::ofstream(text) << "not a sound";
    SdlMediaPlayer effect(Kind::Wave), music(Kind::Music);
    const auto start = Clock::now();
    effect.setNotify(true);
    EXPECT_NO_THROW({
        effect.open(soundFile("hit1.pbx"));
        effect.play(true);
        effect.close();
        effect.open(text);
        effect.play(false);
        effect.close();
        music.open(soundFile("things.mid"));
        music.play(false);
        music.close();
    });
    EXPECT_LT(secondsSince(start), 0.3);
    EXPECT_FALSE(SdlAudio::instance().isOpen());
    EXPECT_EQ(effect.completion(), Completion::Successful);
}

} // namespace

// Muted (or quiet, or stepping aside for a full-screen window): the music
// stops at once, no player opens the device, effects do not wait; unmuted, the
// next sound plays again.
TEST_F(AudioTest, SilenceStopsEverySoundAtOnceAndKeepsTheDeviceClosed)
{
    useDriver("dummy");
    SdlAudio& audio = SdlAudio::instance();
    SdlMediaPlayer effect(Kind::Wave), music(Kind::Music);
    music.open(soundFile("things.mid"));
    music.play(false);
    ASSERT_TRUE(music.isPlaying());

    audio.setSilent(true);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    effect.open(soundFile("hit1.pbx"));
    const auto start = Clock::now();
    effect.play(true);
    EXPECT_LT(secondsSince(start), 0.1) << "a silent effect still waited for its length";
    music.play(false);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(music.isPlaying());

    audio.setSilent(false);
    effect.play(false);
    EXPECT_TRUE(audio.isOpen());
    EXPECT_TRUE(effect.isPlaying());
    effect.close();
    music.close();
}
