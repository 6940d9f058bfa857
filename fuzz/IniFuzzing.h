// What both settings-file fuzz targets share: how an input becomes a settings
// file and the writes made to it, and the reading rules written out a second
// time, the plain way (split the text into lines, read them one by one, no
// offsets, no index), to hold the indexed document to.
//
// An input is a settings file followed by a few bytes, taken from its end,
// that choose the writes: the last byte holds their number (0 to 3), and each
// write takes four more bytes before it. So a plain settings file is itself a
// good input, and the corpus holds plain files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm::fuzz {

// Section and key names as they are compared: blanks off, letters in lower case.
std::string foldName(std::string_view name);

// The reading rules: what a fresh start reads from a text.
struct Reading {
    // Section names as spelled, the first of each only.
    std::vector<std::string> sections;
    // (section in force, key) of every key line, counted or not: the names to
    // ask for, so that a key nobody should find is asked for too.
    std::vector<std::pair<std::string, std::string>> keyLines;
    // Folded (section, key) to the value a read gives.
    std::map<std::pair<std::string, std::string>, std::string> values;

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
};
Reading readText(std::string_view text);

// What a read gives back for a value written: line breaks and NUL turned into
// blanks, blanks trimmed, one pair of quotes dropped.
std::string valueAfterWriting(std::string_view written);
// Whether a file can hold these names, by the rules' own reasoning: a key
// must come back as the same key of the same section.
bool namesStorable(std::string_view section, std::string_view key);

// Lines as the reading rules split them (a byte-order mark is no line).
std::size_t lineCount(std::string_view text);
// Whether what `after` no longer holds of `before` lies within one line of
// it: everything before and after that stretch, line breaks included, kept.
bool changedWithinOneLine(std::string_view before, std::string_view after);

struct Write {
    std::string section, key, value;
};
struct Input {
    std::string text;
    std::vector<Write> writes;
};
Input decode(const uint8_t* data, std::size_t size);

// Stops the run with a report when a check fails, so libFuzzer keeps the input.
void require(bool holds, const char* what, const Input& input, std::string_view detail = {});

} // namespace pm::fuzz
