/*
 * Cuts a fuzz input into a settings text and a list of writes, and reads settings text by plain
 * rules that serve as the yardstick. decode() takes the writes' bytes off the end before the rest
 * becomes the text, then runs readText() on it so that many writes hit names the text holds.
 * readText() rests on splitLines(), trimBlanks() and foldName(); namesStorable() and
 * valueAfterWriting() reuse the same rules, so a change to one of these helpers shifts what every
 * check expects.
 */
#include "IniFuzzing.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace pm::fuzz {
namespace {

std::string_view trimBlanks(std::string_view s)
{
    constexpr std::string_view blanks = " \t\v\f";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A character that is not blank exists here, so find_last_not_of() cannot fail.
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string readValue(std::string_view raw)
{
    std::string_view v = trimBlanks(raw);
    // Two characters at least, so a lone quote stays a value. Blanks were trimmed before, so those
    // inside the quotes survive: " a " in quotes keeps both.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break, a lone CR or LF as one each: "a\r\n\nb" gives "a", an empty
        // line and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end opens no further line, so "a\n" is one line and an empty text has
    // none.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A piece of the file's own text, so that names and values carry what the
// file holds: brackets, quotes, blanks, line breaks.
std::string slice(std::string_view text, uint8_t at, std::size_t length)
{
    if (text.empty())
        return {};
    // Scales the byte to the text's length: at 128 in 100 characters starts at 50, at 255 at 99.
    // The start stays below the size, so substr() cannot throw, and it cuts a length that runs
    // past the end.
    return std::string(text.substr(at * text.size() / 256, length));
}

// The same name spelled another way: other case, blanks around.
std::string respelled(std::string_view name)
{
    std::string out = " \t";
    for (char c : name)
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A')
            : c >= 'A' && c <= 'Z'  ? static_cast<char>(c - 'A' + 'a')
                                    : c;
    return out + " ";
}

std::string printable(std::string_view s)
{
    std::string out = "\"";
    // Taken as unsigned, so a byte from 0x80 up prints as two hex digits and not as a
    // sign-extended number.
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    return out + "\"";
}

} // namespace

// Folds ASCII letters alone, independent of the locale; other bytes compare as they are.
std::string foldName(std::string_view name)
{
    std::string out(trimBlanks(name));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::string> Reading::find(std::string_view section, std::string_view key) const
{
    const auto it = values.find({foldName(section), foldName(key)});
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

Reading readText(std::string_view text)
{
    Reading reading;
    std::set<std::string> seen;
    std::string current;
    bool counted = false;  // keys before any section, or in a repeated one, are not
    for (std::string_view line : splitLines(text)) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t.front() == ';')
            continue;
        if (t.front() == '[') {
            std::string_view name = t.substr(1);
            // Without a closing bracket find() gives npos and the name runs to the end of the
            // line; text after the bracket is ignored.
            name = name.substr(0, name.find(']'));
            current = foldName(name);
            // With [A], x=1, [a], y=2 the second header folds to a name already seen, so y enters
            // keyLines but not values.
            counted = seen.insert(current).second;
            if (counted)
                reading.sections.emplace_back(trimBlanks(name));
            continue;
        }
        // The first equals sign splits the line: a=b=c is key a with value b=c.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trimBlanks(line.substr(0, eq));
        if (key.empty())
            continue;
        reading.keyLines.emplace_back(current, key);
        // try_emplace() keeps the value already there, so the first of two equal keys wins.
        if (counted)
            reading.values.try_emplace({current, foldName(key)}, readValue(line.substr(eq + 1)));
    }
    return reading;
}

std::size_t lineCount(std::string_view text) { return splitLines(text).size(); }

bool changedWithinOneLine(std::string_view before, std::string_view after)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only what the prefix left, or the two could overlap. From "a=1\nb=2\n" to
    // "a=9\nb=2\n" the prefix is 2 and the suffix 5, so "1" is lost. A pure insertion loses
    // nothing and passes.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view lost = before.substr(prefix, before.size() - prefix - suffix);
    return lost.find_first_of("\r\n") == std::string_view::npos;
}

std::string valueAfterWriting(std::string_view written)
{
    std::string value(written);
    // Done before the trimming in readValue(), so a break at the end vanishes as a blank while
    // "a\nb" becomes "a b".
    for (char& c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return readValue(value);
}

bool namesStorable(std::string_view section, std::string_view key)
{
    // Tries the names out in a tiny file. Key a=b comes back as key a with value b=v, and a key
    // starting with a semicolon reads as a comment, so neither is storable.
    const std::string line = "[" + std::string(trimBlanks(section)) + "]\n"
        + std::string(trimBlanks(key)) + "=v\n";
    const Reading reading = readText(line);
    return reading.values.size() == 1 && reading.find(section, key).has_value();
}

Input decode(const uint8_t* data, std::size_t size)
{
    std::size_t end = size;
    // Gives 0 once the bytes run out, so an empty input means no writes and a short one still
    // decodes.
    auto take = [&]() -> uint8_t { return end > 0 ? data[--end] : 0; };
    struct Choice {
        uint8_t how, a, b, c;
    };
    std::vector<Choice> choices(take() % 4);
    // Braces evaluate left to right, so how is the byte nearest the end. With 30 bytes and a last
    // byte of 2, two writes take 8 and the text keeps 21.
    for (Choice& choice : choices)
        choice = {take(), take(), take(), take()};

    Input input;
    input.text.assign(reinterpret_cast<const char*>(data), end);
    // Names come from the text before any write, so a later write may repeat a key that an earlier
    // one added.
    const Reading reading = readText(input.text);
    for (const Choice& choice : choices) {
        // how: bits 0-1 which names, bit 2 respell them, bits 3-4 which value,
        // bits 5-7 the length of pieces of text.
        Write write;
        // 0 to 7. For example, how 0x2D means a section of the file, respelled, a piece of text as
        // value, and length 1.
        const std::size_t length = choice.how >> 5;
        switch (choice.how & 3) {
        case 0:  // a key the file has (counted or not)
            // A text without key lines falls through to its sections, and one without sections to
            // the plain names.
            if (!reading.keyLines.empty()) {
                const auto& [section, key] = reading.keyLines[choice.a % reading.keyLines.size()];
                write.section = section;
                write.key = key;
                break;
            }
            [[fallthrough]];
        case 1:  // a section the file has, a key it may have
            if (!reading.sections.empty()) {
                write.section = reading.sections[choice.a % reading.sections.size()];
                write.key = "k" + std::to_string(choice.b % 8);
                break;
            }
            [[fallthrough]];
        case 2:  // plain names, new or not
            write.section = "s" + std::to_string(choice.a % 4);
            write.key = "k" + std::to_string(choice.b % 8);
            break;
        default:  // names cut from the text: often ones no file can hold
            write.section = slice(input.text, choice.a, length);
            write.key = slice(input.text, choice.b, length + 1);
            break;
        }
        if (choice.how & 4) {
            write.section = respelled(write.section);
            write.key = respelled(write.key);
        }
        const std::string piece = slice(input.text, choice.c, length * 3);
        switch ((choice.how >> 3) & 3) {
        case 0: write.value = std::to_string(static_cast<int8_t>(choice.c)); break;
        case 1: write.value = piece; break;
        // The low bit of c picks a matching or a mismatched closing quote; readValue() drops the
        // first kind and keeps the second.
        case 2: write.value = "\"" + piece + (choice.c & 1 ? "\"" : "'"); break;
        default: write.value = " \t" + piece + " "; break;
        }
        input.writes.push_back(std::move(write));
    }
    return input;
}

void require(bool holds, const char* what, const Input& input, std::string_view detail)
{
    if (holds)
        return;
    // Names and values are printed escaped, so blanks show and a line break inside one cannot
    // split the report.
    std::fprintf(stderr, "\n%s\n  file: %s\n", what, printable(input.text).c_str());
    for (const Write& w : input.writes)
        std::fprintf(stderr, "  write [%s] %s = %s\n", printable(w.section).c_str(),
                     printable(w.key).c_str(), printable(w.value).c_str());
    if (!detail.empty())
        std::fprintf(stderr, "  %s\n", printable(detail).c_str());
    std::abort();
}

} // namespace pm::fuzz
