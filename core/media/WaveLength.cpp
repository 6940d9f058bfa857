/*
 * Checks the RIFF/WAVE header, then steps from chunk to chunk, keeping the byte rate from "fmt "
 * until "data" gives the size to divide by it.
 */
#include "media/WaveLength.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace pm {

namespace {

// Reads the lowest byte first in the file: 10 B1 02 00 in hex gives 0x0002B110, or 176400. The
// caller must make sure that four bytes are there.
uint32_t le32(std::string_view bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

std::optional<std::chrono::milliseconds> waveLength(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    std::size_t at = 12;
    // Chunks follow one another, each padded to an even size.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A "fmt " chunk that is too short is stepped over and leaves the rate at 0, which the
        // "data" branch then refuses.
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            byteRate = le32(bytes, body + 8);
        } else if (id == "data") {
            if (byteRate == 0)
                return std::nullopt;
            // The 64-bit type keeps held * 1000 from overflowing. 88200 bytes at 176400 a second
            // give 500 ms.
            const uint64_t held = std::min<uint64_t>(size, bytes.size() - body);
            return std::chrono::milliseconds(static_cast<int64_t>(held * 1000 / byteRate));
        }
        at = body + static_cast<std::size_t>(size + (size & 1));
    }
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> waveFileLength(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The clips are small; read whole, a chunk's size is checked against
    // what the file holds.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return waveLength(bytes);
}

} // namespace pm
