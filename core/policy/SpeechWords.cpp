/*
 * Builds a lookup from clip number to caption words out of a tab-separated table. load reads the
 * whole file as bytes and hands it to parse, which walks it line by line and takes its columns
 * through field. The map holds copies of the words, so the table's text may go afterwards, but a
 * view returned by of is good only while its SpeechWords lives.
 */
#include "policy/SpeechWords.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace pm {

namespace {

// Counts columns from 0. A line with too few tabs gives an empty view, just like a column that is
// present but blank.
std::string_view field(std::string_view line, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {};
        line.remove_prefix(tab + 1);
    }
    return line.substr(0, line.find('\t'));
}

} // namespace

SpeechWords SpeechWords::parse(std::string_view table)
{
    SpeechWords result;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string_view number = field(line, 0);
        const std::string_view words = field(line, 2);
        int16_t clip = 0;
        // The number must fill its column: "12a", " 12" and 40000, which overflows 16 bits, all
        // drop the line.
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), clip);
        if (error != std::errc() || rest != number.data() + number.size() || clip <= 0
            || words.empty())
            continue;
        // emplace keeps the first entry, so a later line with the same clip number is ignored.
        result.words_.emplace(clip, std::string(words));
    }
    return result;
}

SpeechWords SpeechWords::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string_view SpeechWords::of(int16_t number) const
{
    const auto found = words_.find(number);
    return found == words_.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace pm
