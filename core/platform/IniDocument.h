// A settings file's text in memory, with an index of its sections and keys:
// a read finds its key without scanning the text, and a write edits the text
// in place, so everything the write does not touch stays byte for byte as it
// was. The file layer (IniFile) keeps one of these per file; the fuzz targets
// drive it directly, without a file system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pm {

class IniDocument {
public:
    explicit IniDocument(std::string text = {});

    // The value of a key as the reading rules give it, or nothing when the key
    // is missing. Valid until the next set().
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    // Changes a key's value, or adds the key (and its section) when missing.
    void set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& text() const { return text_; }

    // Blanks (spaces and tabs) off both ends.
    static std::string_view trim(std::string_view s);

private:
    // Offsets into the text of one key line.
    struct KeyEntry {
        std::size_t valueStart, valueEnd;  // the trimmed value
        std::size_t contentEnd;            // end of the line before its line break
    };
    struct Section {
        std::size_t insertAt;  // where a new key line of this section goes
        std::unordered_map<std::string, KeyEntry> keys;
    };

    void parse();
    void appendSection(std::string_view section, std::string_view key, std::string_view value);
    void shiftFrom(std::size_t from, std::ptrdiff_t delta);

    std::string text_;
    std::string eol_ = "\n";
    std::unordered_map<std::string, Section> sections_;
};

} // namespace pm
