#include "settings/IniDocument.h"

#include <algorithm>
#include <stdexcept>

namespace pm {
namespace {

// The profile rules' blanks: spaces, tabs, vertical tabs and form feeds.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool isBreak(char c) { return c == '\r' || c == '\n'; }

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string_view IniDocument::trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

const char* IniDocument::unstorableName(std::string_view section, std::string_view key)
{
    section = trim(section);
    key = trim(key);
    const std::string_view breaks = "\r\n";
    if (section.find_first_of(breaks) != std::string_view::npos)
        return "a section name cannot hold a line break";
    if (section.find(']') != std::string_view::npos)
        return "a section name cannot hold ']'";
    if (key.empty())
        return "a key needs a name";
    if (key.find_first_of(breaks) != std::string_view::npos)
        return "a key name cannot hold a line break";
    if (key.find('=') != std::string_view::npos)
        return "a key name cannot hold '='";
    if (key.front() == '[' || key.front() == ';')
        return "a key name cannot start with '[' or ';'";
    return nullptr;
}

IniDocument::IniDocument(std::string text) : text_(std::move(text)) { parse(); }

bool IniDocument::hasSection(std::string_view section) const
{
    return sections_.count(lower(trim(section))) != 0;
}

std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const
{
    const auto s = sections_.find(lower(trim(section)));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.keys.find(lower(trim(key)));
    if (k == s->second.keys.end())
        return std::nullopt;
    const KeyEntry& e = k->second;
    return std::string_view(text_).substr(e.valueStart, e.valueEnd - e.valueStart);
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (const char* why = unstorableName(section, key))
        throw std::invalid_argument(why);
    section = trim(section);
    key = trim(key);
    std::string clean(value);
    for (char& c : clean)
        if (isBreak(c) || c == '\0')
            c = ' ';

    auto s = sections_.find(lower(section));
    if (s == sections_.end()) {
        appendSection(section, key, clean);
        return;
    }
    auto k = s->second.keys.find(lower(key));
    if (k == s->second.keys.end()) {
        insertKeyLine(s->second, key, clean);
        return;
    }
    // The new value takes the place of everything after the blanks that
    // follow the '=': the old value with its quotes and trailing blanks.
    KeyEntry& e = k->second;
    std::size_t from = e.equals + 1;
    while (from < e.contentEnd && isBlank(text_[from]))
        ++from;
    const std::size_t oldEnd = e.contentEnd;
    text_.replace(from, oldEnd - from, clean);
    const std::size_t newEnd = from + clean.size();
    shiftFrom(oldEnd, static_cast<std::ptrdiff_t>(newEnd) - static_cast<std::ptrdiff_t>(oldEnd));
    e = keyLine(e.equals, newEnd);
}

// A line ends at CR, at LF or at CRLF, whichever comes first; a file of one
// kind of line break looks for the other kind once, not once per line.
void IniDocument::parse()
{
    const std::size_t size = text_.size();
    const std::string_view all(text_);
    std::size_t pos = all.substr(0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;
    std::size_t nextCr = all.find('\r', pos);
    std::size_t nextLf = all.find('\n', pos);
    const std::size_t firstBreak = std::min(nextCr, nextLf);
    if (firstBreak == nextCr && nextCr != std::string_view::npos)
        eol_ = nextLf == nextCr + 1 ? "\r\n" : "\r";

    Section* current = nullptr;
    while (pos < size) {
        if (nextCr < pos)
            nextCr = all.find('\r', pos);
        if (nextLf < pos)
            nextLf = all.find('\n', pos);
        const std::size_t contentEnd = std::min({nextCr, nextLf, size});
        std::size_t next = contentEnd;
        if (next < size)
            next += text_[next] == '\r' && next + 1 < size && text_[next + 1] == '\n' ? 2 : 1;

        const std::string_view line = all.substr(pos, contentEnd - pos);
        const std::string_view t = trim(line);
        if (!t.empty() && t.front() == '[') {
            std::string_view name = t.substr(1);
            name = name.substr(0, std::min(name.find(']'), name.size()));
            auto [it, fresh] = sections_.try_emplace(lower(trim(name)), Section{next, {}});
            current = fresh ? &it->second : nullptr;  // a repeated section stays unseen
        } else if (current && !t.empty() && t.front() != ';') {
            const std::size_t eq = line.find('=');
            if (eq != std::string_view::npos) {
                const std::string_view key = trim(line.substr(0, eq));
                if (!key.empty())
                    current->keys.try_emplace(lower(key), keyLine(pos + eq, contentEnd));
                current->insertAt = next;
            }
        }
        pos = next;
    }
}

// The value of the key line whose '=' sits at `equals`: blanks off both ends,
// then one pair of matching double or single quotes dropped. Both the parser
// and every write take a line's offsets from here.
IniDocument::KeyEntry IniDocument::keyLine(std::size_t equals, std::size_t contentEnd) const
{
    std::size_t start = equals + 1;
    std::size_t end = contentEnd;
    while (start < end && isBlank(text_[start]))
        ++start;
    while (end > start && isBlank(text_[end - 1]))
        --end;
    if (end - start >= 2 && (text_[start] == '"' || text_[start] == '\'')
        && text_[end - 1] == text_[start]) {
        ++start;
        --end;
    }
    return KeyEntry{equals, start, end, contentEnd};
}

// The file's line break for a line break inserted at `at`, unless it would
// join the line break before the insertion (an LF after a CR) or the one
// after it (a CR before an LF) into one CRLF and so swallow a line: then CRLF,
// which joins nothing.
std::string IniDocument::lineBreakAt(std::size_t at, bool endsInsertion) const
{
    if (endsInsertion ? eol_ == "\r" && at < text_.size() && text_[at] == '\n'
                      : eol_ == "\n" && at > 0 && text_[at - 1] == '\r')
        return "\r\n";
    return eol_;
}

void IniDocument::insertKeyLine(Section& section, std::string_view key, std::string_view value)
{
    const std::size_t at = section.insertAt;
    std::string line;
    if (at > 0 && !isBreak(text_[at - 1]))
        line = eol_;  // the section's last line had no line break
    const std::size_t equals = at + line.size() + key.size();
    line.append(key).append("=").append(value);
    const std::size_t contentEnd = at + line.size();
    line += lineBreakAt(at, true);
    text_.insert(at, line);
    shiftFrom(at, static_cast<std::ptrdiff_t>(line.size()));
    section.keys.emplace(lower(key), keyLine(equals, contentEnd));
    section.insertAt = at + line.size();
}

bool IniDocument::endsMidLine() const
{
    for (std::size_t at = text_.size(); at > 0; --at) {
        const char c = text_[at - 1];
        if (isBreak(c))
            return false;
        if (c != ' ' && c != '\t' && c != '\x1a')
            return at > byteOrderMark.size() || text_.compare(0, at, byteOrderMark.substr(0, at)) != 0;
    }
    return false;
}

void IniDocument::endLastLine()
{
    if (!endsMidLine())
        return;
    const std::size_t size = text_.size();
    for (auto& [name, s] : sections_)
        if (s.insertAt == size)
            s.insertAt += eol_.size();
    text_ += eol_;
}

void IniDocument::appendSection(std::string_view section, std::string_view key,
                                std::string_view value)
{
    const std::size_t size = text_.size();
    const bool blank = size == 0 || text_ == byteOrderMark;
    std::string block;
    if (!blank) {
        if (!isBreak(text_.back())) {
            // The last line gets its line break: a section that ended there
            // now takes new keys after it.
            for (auto& [name, s] : sections_)
                if (s.insertAt == size)
                    s.insertAt += eol_.size();
            block += eol_;
        }
        // A blank line before the new section.
        block += block.empty() ? lineBreakAt(size, false) : eol_;
    }
    block.append("[").append(section).append("]").append(eol_);
    const std::size_t equals = size + block.size() + key.size();
    block.append(key).append("=").append(value);
    const std::size_t contentEnd = size + block.size();
    block += eol_;
    text_ += block;
    Section s{text_.size(), {}};
    s.keys.emplace(lower(key), keyLine(equals, contentEnd));
    sections_.try_emplace(lower(section), std::move(s));
}

// Text changed at `from` by delta characters: moves the remembered
// offsets behind it. A section's insertion point is the start of a line and
// moves when it sits at `from` itself; a key's offsets at `from` end a line
// (or an empty value) that lies before the change and stay.
void IniDocument::shiftFrom(std::size_t from, std::ptrdiff_t delta)
{
    if (delta == 0)
        return;
    auto move = [&](std::size_t& offset, bool atFrom) {
        if (offset > from || (atFrom && offset == from))
            offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + delta);
    };
    for (auto& [name, section] : sections_) {
        // Every key line of a section ends at or before its insertAt, so a
        // section that ends before the change keeps its keys where they are.
        const bool keysStay = section.insertAt <= from;
        move(section.insertAt, true);
        if (keysStay)
            continue;
        for (auto& [k, e] : section.keys) {
            move(e.equals, false);
            move(e.valueStart, false);
            move(e.valueEnd, false);
            move(e.contentEnd, false);
        }
    }
}

} // namespace pm
