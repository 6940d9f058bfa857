// How long a wave file sounds, read from its header alone: the size of its
// sample data over the bytes its format plays each second. The speech times
// its clips by it while nothing sounds (muted, quiet, no audio device), so
// that each clip, and its caption, lasts as long as it would have sounded.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pm {

// How long the RIFF/WAVE file held in bytes sounds; nothing when the text is no wave
// file or its header lacks a "fmt " chunk with a byte rate before its "data"
// chunk. A data chunk that claims more than the file holds counts what is
// there.
std::optional<std::chrono::milliseconds> waveLength(std::string_view bytes);
// The same for a file; nothing when it cannot be read.
std::optional<std::chrono::milliseconds> waveFileLength(const std::filesystem::path& file);

} // namespace pm
