#include "platform/IniDocument.h"

#include <algorithm>

namespace pm {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::string_view IniDocument::trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

IniDocument::IniDocument(std::string text) : text_(std::move(text)) { parse(); }

std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const
{
    const auto s = sections_.find(lower(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.keys.find(lower(key));
    if (k == s->second.keys.end())
        return std::nullopt;
    const KeyEntry& e = k->second;
    return std::string_view(text_).substr(e.valueStart, e.valueEnd - e.valueStart);
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sectionName = lower(section);
    auto s = sections_.find(sectionName);
    if (s == sections_.end()) {
        appendSection(section, key, value);
        return;
    }
    const std::string keyName = lower(key);
    auto k = s->second.keys.find(keyName);
    if (k != s->second.keys.end()) {
        KeyEntry& e = k->second;
        const std::size_t oldEnd = e.contentEnd;
        text_.replace(e.valueStart, oldEnd - e.valueStart, value);
        const auto delta = static_cast<std::ptrdiff_t>(e.valueStart + value.size())
            - static_cast<std::ptrdiff_t>(oldEnd);
        shiftFrom(oldEnd, delta);
        e.valueEnd = e.contentEnd = e.valueStart + value.size();
        return;
    }
    std::size_t at = s->second.insertAt;
    std::string line;
    if (at > 0 && text_[at - 1] != '\n')
        line = eol_;  // the section's last line had no line break
    const std::size_t lineStart = at + line.size();
    line.append(key).append("=").append(value).append(eol_);
    text_.insert(at, line);
    shiftFrom(at, static_cast<std::ptrdiff_t>(line.size()));
    const std::size_t valueStart = lineStart + key.size() + 1;
    s->second.keys.emplace(keyName, KeyEntry{valueStart, valueStart + value.size(),
                                             valueStart + value.size()});
    s->second.insertAt = at + line.size();
}

void IniDocument::parse()
{
    std::size_t pos = 0;
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    const std::size_t firstBreak = text_.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && text_[firstBreak - 1] == '\r')
        eol_ = "\r\n";
    Section* current = nullptr;
    const std::string_view all(text_);
    while (pos < text_.size()) {
        const std::size_t nl = text_.find('\n', pos);
        const std::size_t next = nl == std::string::npos ? text_.size() : nl + 1;
        std::size_t contentEnd = nl == std::string::npos ? text_.size() : nl;
        if (contentEnd > pos && text_[contentEnd - 1] == '\r')
            --contentEnd;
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
                std::size_t vs = pos + eq + 1;
                while (vs < contentEnd && isBlank(text_[vs]))
                    ++vs;
                std::size_t ve = contentEnd;
                while (ve > vs && isBlank(text_[ve - 1]))
                    --ve;
                if (!key.empty())
                    current->keys.try_emplace(lower(key), KeyEntry{vs, ve, contentEnd});
                current->insertAt = next;
            }
        }
        pos = next;
    }
}

void IniDocument::appendSection(std::string_view section, std::string_view key,
                                std::string_view value)
{
    std::string block;
    if (!text_.empty() && text_.back() != '\n') {
        // The last line gets its line break: a section that ended there
        // now takes new keys after it.
        for (auto& [name, s] : sections_)
            if (s.insertAt == text_.size())
                s.insertAt += eol_.size();
        block += eol_;
    }
    if (!text_.empty())
        block += eol_;  // a blank line before the new section
    block.append("[").append(section).append("]").append(eol_);
    const std::size_t valueStart = text_.size() + block.size() + key.size() + 1;
    block.append(key).append("=").append(value).append(eol_);
    text_ += block;
    Section s{text_.size(), {}};
    s.keys.emplace(lower(key), KeyEntry{valueStart, valueStart + value.size(),
                                        valueStart + value.size()});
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
            move(e.valueStart, false);
            move(e.valueEnd, false);
            move(e.contentEnd, false);
        }
    }
}

} // namespace pm
