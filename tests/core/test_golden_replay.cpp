// A long run of the real pet on the real random generator: fifty minutes of
// life from 21:50 (so the late-evening sleep comes in), 10,000 life ticks with
// a message tick after every tenth, on the installed statements database.
// What the pet is at the end, and how many draws it took to get there, is
// folded into one digest. The stored digest was recorded from a run; any
// change to the order of the tick (or of the message tick, the start-up, the
// line pools' sizes or the installed statements) changes it. If you changed
// one of those on purpose, check the fields printed below against what you
// meant to change, then record the new digest.
#include "pet/Ploxby.h"
#include "platform/IniFile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace pm::test {
namespace {

constexpr uint64_t recordedDigest = 0x039dbb1ab2f77cd0ull;

// The generator the program uses, counting its draws.
class CountingRandom : public Random {
public:
    explicit CountingRandom(uint32_t seed) : generator_(seed) {}
    int32_t draw(uint32_t n) override
    {
        ++draws;
        return generator_.draw(n);
    }
    void randomize(uint32_t seed) override { generator_.randomize(seed); }
    uint64_t draws = 0;

private:
    LcgRandom generator_;
};

class Digest {
public:
    template <class T>
    void add(const char* name, const T& value)
    {
        std::ostringstream text;
        if constexpr (std::is_same_v<T, bool>)
            text << (value ? "true" : "false");
        else if constexpr (std::is_same_v<T, Text>)
            text << '"' << value.str() << '"';
        else
            text << +value;
        fields_.emplace_back(name, text.str());
    }
    uint64_t value() const
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        auto fold = [&hash](const std::string& s) {
            for (unsigned char c : s) {
                hash ^= c;
                hash *= 0x100000001b3ull;
            }
            hash ^= 0xFF;  // field separator
            hash *= 0x100000001b3ull;
        };
        for (const auto& [name, text] : fields_) {
            fold(name);
            fold(text);
        }
        return hash;
    }
    std::string listing() const
    {
        std::string out;
        for (const auto& [name, text] : fields_)
            out += "  " + name + " = " + text + "\n";
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

Digest digestOf(const Ploxby& p, uint64_t draws)
{
    Digest d;
    d.add("poseRewind", p.poseRewind);
    d.add("stepStrip", stripOf(p.stepStrip));
    d.add("rewindTarget", stripOf(p.rewindTarget));
    d.add("tickStartStrip", stripOf(p.tickStartStrip));
    d.add("poseHold", p.poseHold);
    d.add("year", p.year);
    d.add("month", p.month);
    d.add("day", p.day);
    d.add("hour", p.hour);
    d.add("minute", p.minute);
    d.add("second", p.second);
    d.add("msec", p.msec);
    d.add("pick", p.pick);
    d.add("petX", p.petX);
    d.add("popular", p.popular);
    d.add("hunger", p.hunger);
    d.add("health", p.health);
    d.add("complaintHunger", p.complaintHunger);
    d.add("selfsuf", p.selfsuf);
    d.add("statementStance", p.statementStance);
    d.add("general", p.general);
    d.add("environment", p.environment);
    d.add("social", p.social);
    d.add("europe", p.europe);
    d.add("defence", p.defence);
    d.add("economic", p.economic);
    d.add("dead", p.dead);
    d.add("resurrectPending", p.resurrectPending);
    d.add("statementJudged", p.statementJudged);
    d.add("ballInPlay", p.ballInPlay);
    d.add("backdropPending", p.backdropPending);
    d.add("awayOnTrip", p.awayOnTrip);
    d.add("mayRead", p.mayRead);
    d.add("readingLineShown", p.readingLineShown);
    d.add("tripDestination", p.tripDestination);
    d.add("voiceLine", p.voiceLine);
    d.add("previousLine", p.previousLine);
    d.add("statementArea", p.statementArea);
    d.add("deathNotice", p.deathNotice);
    d.add("thoughtTopic", p.thoughtTopic);
    d.add("shownStatement", p.shownStatement);
    d.add("soundFile", p.soundFile);
    d.add("ballX", p.ballX);
    d.add("ballY", p.ballY);
    d.add("ballVX", p.ballVX);
    d.add("ballVY", p.ballVY);
    d.add("statementRequest", p.statementRequest);
    d.add("drunkenness", p.drunkenness);
    d.add("areaLeaning", p.areaLeaning);
    d.add("previousStance", p.previousStance);
    d.add("vetoOdds", p.vetoOdds);
    d.add("strip", stripOf(p.MBSprite1.CurrentPose()));
    d.add("frame", p.MBSprite1.Currentframe());
    d.add("caption", p.voiceCaption());
    d.add("colour", p.voiceColour());
    d.add("draws", draws);
    return d;
}

TEST(GoldenReplay, FiftyMinutesOfLifeEndWhereTheyAlwaysHave)
{
    TempDir dir;
    const auto settingsFile = dir / "pimbo.INI";
    std::filesystem::copy_file(POCKETMIN_TEMPLATE, settingsFile);
    std::filesystem::create_directories(dir / "install");
    {
        IniFile ini(settingsFile);
        ini.write({{"pimbo1", "health", "80"},    {"pimbo1", "popular", "30"},
                   {"pimbo1", "hunger", "60"},    {"pimbo1", "selfsuf", "0"},
                   {"pimbo1", "social", "3"},     {"pimbo1", "environment", "-2"},
                   {"pimbo1", "europe", "1"},     {"pimbo1", "general", "0"},
                   {"pimbo1", "economic", "-4"},  {"pimbo1", "defence", "2"},
                   {"pimbo1", "sounds", "1"},     {"pimbo1", "loader", "0"}});
    }

    // The creation handler seeds the generator again from the (fixed) clock.
    CountingRandom random(20240611u);
    FixedClock clock;
    clock.time = DateTime{2026, 3, 14, 21, 50, 0, 0};
    FakeHost host;  // answers Yes to the resurrection question
    FakePlayer effects, music;
    Ploxby pet(host, random, clock, effects, music, PetPaths{settingsFile, dir / "install"});
    pet.setupSprites(PixelBuffer(700, 2100, rgb(248, 248, 8)), PixelBuffer(38, 37, rgb(248, 248, 8)),
                     PixelBuffer(480, 20, colors::black));
    pet.stt();

    for (int tick = 1; tick <= 10000; ++tick) {
        pet.anim();
        clock.advance(300);
        if (tick % 10 == 0)
            pet.mess();
    }

    const Digest digest = digestOf(pet, random.draws);
    EXPECT_EQ(digest.value(), recordedDigest)
        << std::hex << "digest 0x" << digest.value() << std::dec << " of:\n"
        << digest.listing() << "  questions asked = " << host.questions.size()
        << "\n  quits = " << host.quits;
}

} // namespace
} // namespace pm::test
