/*
 * Turns the text of a roster file into entries and derives a figure's frame and an obituary line
 * from a single entry. Loading reads the whole file, checks it as one piece and then splits it
 * into lines, so one bad byte anywhere leaves the list empty. Failures along the way also end in
 * an empty list, never in an exception for a file that cannot be read. The two functions on
 * entries search plain text, case-sensitively, and keep no state.
 */
#include "games/Roster.h"

#include "system/Text.h"

#include <fstream>
#include <iterator>

namespace pm {

namespace {

// Well-formed UTF-8 (no overlong forms or surrogates), and no NUL bytes.
bool isRosterText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned min = 0;
        if ((c & 0xE0) == 0xC0) {
            follow = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // i + follow is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text fails here, before text[i + k] is read.
        if (i + follow >= text.size())
            return false;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        unsigned code = c & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum of 0x80 for two bytes, and is refused as overlong.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

} // namespace

std::vector<std::string> parseRoster(std::string_view text)
{
    std::vector<std::string> entries;
    if (!isRosterText(text))
        return entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline, end is npos: line took the whole rest, and emptying text ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        entries.emplace_back(Text::cut(line));
    }
    return entries;
}

std::vector<std::string> loadRoster(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return {};
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return in.bad() ? std::vector<std::string>() : parseRoster(text);
    } catch (const std::exception&) {
        // The iterators read straight from the stream's buffer, so an exception thrown while
        // reading arrives here.
        return {};  // a file that cannot be read is no roster
    }
}

int16_t partyFrame(std::string_view entry)
{
    int16_t frame = 3;
    if (entry.find("Labour") != std::string_view::npos)
        frame = 2;
    // Tested second so that it overrides Labour; an empty entry keeps 3.
    if (entry.find("Conservative") != std::string_view::npos)
        frame = 1;
    return frame;
}

std::string obituaryName(std::string_view entry)
{
    const std::size_t mp = entry.find("MP ");
    const std::string_view victimEntry =
        Text::cut(mp == std::string_view::npos ? std::string_view() : entry.substr(0, mp));
    const std::size_t comma = victimEntry.find(',');
    const std::string_view before =
        comma == std::string_view::npos ? std::string_view() : victimEntry.substr(0, comma);
    const std::string_view after =
        comma == std::string_view::npos ? victimEntry : victimEntry.substr(comma + 1);
    // The blank before "MP " is still at the end of after, hence the two blanks in "Forename
    // Surname".
    std::string name(after);
    name += ' ';
    name += before;
    // Without a comma the added blank makes the name one character longer than victimEntry, so it
    // may need cutting again.
    return std::string(Text::cut(name));
}

} // namespace pm
