// A settings file's text in memory, with an index of its sections and keys:
// a read finds its key without scanning the text, and a write edits the text
// in place, so everything the write does not touch stays byte for byte as it
// was. The file layer (IniFile) keeps one of these per file; the fuzz targets
// drive it directly, without a file system.
//
// Every offset the index holds, for a line read from the file or a line just
// written, comes from the one routine that reads a key line, so what a read
// finds after a write is always what a fresh parse of the text would find.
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
    // is missing. Blanks around the names asked for do not count. Valid until
    // the next set().
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    // Changes a key's value, or adds the key (and its section) when missing.
    // Line breaks and NUL in the value become blanks; a name the file cannot
    // hold (see unstorableName) throws std::invalid_argument and changes
    // nothing.
    void set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& text() const { return text_; }
    // Whether the text has a section of this name (blanks and case aside).
    bool hasSection(std::string_view section) const;
    // Whether the text's last line lacks its line break: something other than
    // blanks (and the old end-of-file mark) follows the last line break.
    bool endsMidLine() const;
    // Gives such a last line the file's own line break; nothing else changes.
    void endLastLine();

    // Why a file cannot hold these names (a key that would read back as
    // another key, a section or a comment, a section name that would end
    // early, a line break in either), or nothing when it can. Blanks around
    // the names are dropped on writing and do not count.
    static const char* unstorableName(std::string_view section, std::string_view key);
    // Blanks (spaces, tabs, vertical tabs and form feeds) off both ends.
    static std::string_view trim(std::string_view s);

private:
    // Offsets into the text of one key line.
    struct KeyEntry {
        std::size_t equals;                // the '=' after the key
        std::size_t valueStart, valueEnd;  // the value as read: trimmed, quotes dropped
        std::size_t contentEnd;            // end of the line before its line break
    };
    struct Section {
        std::size_t insertAt;  // where a new key line of this section goes
        std::unordered_map<std::string, KeyEntry> keys;
    };

    void parse();
    KeyEntry keyLine(std::size_t equals, std::size_t contentEnd) const;
    std::string lineBreakAt(std::size_t at, bool endsInsertion) const;
    void insertKeyLine(Section& section, std::string_view key, std::string_view value);
    void appendSection(std::string_view section, std::string_view key, std::string_view value);
    void shiftFrom(std::size_t from, std::ptrdiff_t delta);

    std::string text_;
    std::string eol_ = "\n";  // the file's own line break, for the lines a write adds
    std::unordered_map<std::string, Section> sections_;
};

} // namespace pm
