// The settings file: a Windows profile file ("pimbo.INI") read and written by
// the old profile rules, which the pet, the launcher and the statements
// database all rely on.
//
//   * A line ends at CR, LF or CRLF, each on its own, in any mix. A byte-order
//     mark at the start is skipped.
//   * Section and key names are compared without regard to case or to blanks
//     around them ("[ pimbo1 ]", " health ="); the first of duplicate
//     sections or keys wins. Lines starting with ';' are comments.
//   * A text value is the raw rest of the line after the first '=' (commas,
//     quotes and further '=' included), with surrounding blanks (spaces,
//     tabs, vertical tabs, form feeds) trimmed and then one pair of matching
//     double or single quotes around it dropped (health="64" reads 64; a lone
//     or unbalanced quote stays).
//   * An integer is decimal, or hexadecimal when it begins with "0x"; a text
//     that is no number, or a missing key, reads as the default. A boolean is
//     an integer, 0 false and anything else true, written as "1" or "0".
//   * A write changes only its keys: every other section, key, comment, blank
//     line and line break stays as it was, so no other key's value changes
//     whatever line breaks the file mixes. A missing key is added after the
//     last key of its section, a missing section at the end of the file; the
//     lines added end with the file's own first kind of line break (CRLF
//     where that kind would join a neighbouring line break into one); a last
//     line without its line break gets one, so every file written here ends
//     in a whole line. The new
//     file replaces the old one atomically (temporary file, sync, rename,
//     sync of the folder) under an advisory lock ("<file>.lock" beside the
//     real file), so a crash, a power cut or a full disk never leaves half a
//     file and two programs writing at once never lose each other's changes.
//     The temporary files of writers killed mid-save
//     (".<file>.saving-XXXXXX") are removed by the next write that succeeds.
//   * A value holding a line break or NUL is written with those characters
//     turned into blanks, so a value can never start a new key or section. A
//     name the file cannot hold (a key with '=' or a line break, or starting
//     with '[' or ';', an empty key, a section with ']' or a line break) is
//     refused; names are written without blanks around them.
//   * A settings file that is a symbolic link is written through it: the
//     file at the end of the chain of links is replaced in its own folder and
//     the links stay. A folder where the file should be is refused as a
//     folder; a file with more than one hard link is refused, since
//     replacing it would leave its other names holding the old text. A new
//     file gets the permissions any program gives a new file (read and
//     write for all, less the user's umask); a replaced one keeps its own.
//   * Whatever is read from the cached copy after a write is exactly what a
//     fresh start reading the file would read.
//
// Parsed files are cached per path and re-read when the file on disk changes
// (another process's write), so opening the file for every operation, as the
// program does, stays cheap even with a large statements database. A change is
// told by the file's status (inode, size, times); while those times are too
// fresh to tell two writes apart, the cached text is compared with the file's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

// A write the system refused (read-only file, missing folder, full disk...)
// or a name the file cannot hold.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The raw value, or nothing when the key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Several writes that land together in one replacement of the file: either
    // all of them or, when the system refuses, none.
    struct Change {
        std::string_view section, key;
        std::string value;
    };
    void write(std::initializer_list<Change> changes);
    template <class Range>
    void writeAll(const Range& changes);

    // The integer rule on its own: decimal or "0x" hexadecimal, else nothing.
    static std::optional<int32_t> parseInteger(std::string_view text);
    // Puts a copy of the file from in place of the file to, whole or not at
    // all, by the same temporary file and rename as a write; under to's lock
    // when to is a settings file that others write too.
    enum class Lock { Target, None };
    static void copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         Lock lock);
    // The file a write replaces: the path itself or, for a symbolic link, the
    // file at the end of its chain of links, which need not exist yet. A loop
    // of links throws SettingsError.
    static std::filesystem::path fileBehindLinks(const std::filesystem::path& path);
    // Drops the cached copies of every file (tests that fake another writer).
    static void clearCache();

private:
    void writeChanges(const Change* first, std::size_t count);
    std::filesystem::path path_;
};

template <class Range>
void IniFile::writeAll(const Range& changes)
{
    writeChanges(std::data(changes), std::size(changes));
}

} // namespace pm
