// A wave file's length read from its header: data size over byte rate, past
// chunks it does not need (padded to even sizes), and nothing for what is no
// wave or cannot be timed.
#include "media/WaveLength.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pm::test {
namespace {

using std::chrono::milliseconds;

// Lowest byte first, as RIFF files store numbers: 22050 is 0x5622 and becomes 22 56 00 00.
// Shifting gives the same bytes on any host.
std::string u32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string fmtChunk(uint32_t rate, uint16_t channels, uint16_t bits)
{
    // Bytes for one sample across all channels: mono 16-bit gives 2, so a rate of 22050 makes
    // 44100 bytes a second.
    const uint32_t block = channels * bits / 8;
    std::string s = "fmt " + u32(16);
    // The explicit length keeps the zero byte, at which a plain C string would end. The value 1
    // marks PCM.
    s += std::string("\x01\x00", 2) + std::string{static_cast<char>(channels), '\0'};
    s += u32(rate) + u32(rate * block);
    s += std::string{static_cast<char>(block), '\0', static_cast<char>(bits), '\0'};
    return s;
}

// Claimed and held sizes are separate so that a test can build a file cut short.
std::string dataChunk(uint32_t claimed, uint32_t held)
{
    return "data" + u32(claimed) + std::string(held, '\x10');
}

std::string riff(const std::string& chunks)
{
    // The size covers "WAVE" and the chunks, but not the eight bytes before them.
    return "RIFF" + u32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveLength, IsTheDataOverTheByteRate)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<milliseconds> length;
    };
    // The size of 5 leaves out the padding byte, so a reader must step over 6 bytes to find the
    // next chunk.
    const std::string list = "LIST" + u32(5) + "INFOx" + std::string(1, '\0');  // odd size, padded
    // At 8000 bytes a second, 999 bytes last 124.875 ms and give 124. The cut file claims ten
    // seconds, but its 22050 bytes at 44100 a second give 500 ms.
    const Case cases[] = {
        {"mono 16-bit, 1.5 s", riff(fmtChunk(22050, 1, 16) + dataChunk(66150, 66150)), milliseconds(1500)},
        {"stereo 16-bit, 2 s", riff(fmtChunk(22050, 2, 16) + dataChunk(176400, 176400)), milliseconds(2000)},
        {"8-bit, rounded down", riff(fmtChunk(8000, 1, 8) + dataChunk(999, 999)), milliseconds(124)},
        {"a chunk of odd size first", riff(fmtChunk(22050, 1, 16) + list + dataChunk(44100, 44100)),
         milliseconds(1000)},
        {"data cut short", riff(fmtChunk(22050, 1, 16) + dataChunk(441000, 22050)), milliseconds(500)},
        {"no data", riff(fmtChunk(22050, 1, 16)), std::nullopt},
        {"data before its format", riff(dataChunk(44100, 44100) + fmtChunk(22050, 1, 16)), std::nullopt},
        {"a zero byte rate", riff(fmtChunk(0, 1, 16) + dataChunk(100, 100)), std::nullopt},
        {"not RIFF", "RIFX" + u32(4) + "WAVE", std::nullopt},
        {"too short", "RIFF", std::nullopt},
        {"no sound at all", "not a sound, just some words", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waveLength(c.bytes), c.length) << c.what;
}

TEST(WaveLength, OfAFileAndOfNoFile)
{
    TempDir dir;
    dir.write("clip.pbx", riff(fmtChunk(22050, 1, 16) + dataChunk(11025, 11025)));
    // 11025 bytes at 44100 a second are a quarter of a second.
    EXPECT_EQ(waveFileLength(dir / "clip.pbx"), milliseconds(250));
    EXPECT_EQ(waveFileLength(dir / "missing.pbx"), std::nullopt);
}

} // namespace
} // namespace pm::test
