/*
 * Judges whether a settings file is usable, keeps a numbered row of copies beside it and puts one
 * back on request. The tests in inspect run in order and the first to fail names the condition;
 * newestGood and rotateIfDue both rely on that verdict. The daily path runs from rotateIfDue
 * through due and inspect to rotate. Nothing is held in memory between calls, so each one looks at
 * the disk afresh.
 */
#include "platform/Backups.h"

#include "platform/IniDocument.h"
#include "platform/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace pm::backups {

namespace {

constexpr std::string_view section = "Pocketmin";
constexpr std::string_view dayKey = "lastbackup";

bool looksLikeText(const std::string& bytes)
{
    std::size_t controls = 0;
    for (const char c : bytes) {
        // Where char is signed, accented letters are negative and would count as controls without
        // this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return false;
        // Tabs, line breaks, form feeds and the old end-of-file mark are text.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1a)
            ++controls;
    }
    // Allows one control character per hundred bytes: 250 bytes may hold 2 (200 <= 250) but not 3.
    // An empty file passes here and fails later for want of the section.
    return controls * 100 <= bytes.size();
}

} // namespace

Condition inspect(const std::filesystem::path& file)
{
    std::error_code error;
    // Looks at the link itself, so a link to nowhere is Unreadable rather than Missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return Condition::Missing;
    if (!std::filesystem::is_regular_file(file, error))
        return Condition::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Condition::Unreadable;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Condition::Unreadable;
    if (!looksLikeText(bytes))
        return Condition::NotText;
    if (!IniDocument(std::move(bytes)).hasSection("pimbo1"))
        return Condition::NoPetSection;
    return Condition::Good;
}

const char* describe(Condition condition)
{
    switch (condition) {
    case Condition::Good: return "it is good";
    case Condition::Missing: return "it is missing";
    case Condition::Unreadable: return "it cannot be read";
    case Condition::NotText: return "it is no longer text";
    case Condition::NoPetSection: return "Pimbo's own section [pimbo1] is missing from it";
    }
    return "";
}

std::filesystem::path backupPath(const std::filesystem::path& settings, int n)
{
    std::filesystem::path path = settings;
    // += extends the file name, where / would add a folder level.
    path += "." + std::to_string(n);
    return path;
}

std::optional<int> newestGood(const std::filesystem::path& settings)
{
    for (int n = 1; n <= kept; ++n)
        if (inspect(backupPath(settings, n)) == Condition::Good)
            return n;
    return std::nullopt;
}

bool due(const std::filesystem::path& settings, const DateTime& today)
{
    std::error_code error;
    if (!std::filesystem::exists(backupPath(settings, 1), error))
        return true;
    // A missing key reads as 0, which matches no real day. Testing for inequality also makes a
    // copy due after the clock is set back.
    return IniFile(settings).ReadInteger(section, dayKey, 0) != dateNumber(today);
}

void rotate(const std::filesystem::path& settings, const DateTime& today)
{
    // The new copy is made and the day noted first: a folder or a file that
    // refuses either leaves the older backups where they were, and a file
    // that refuses every save does not push them out one by one.
    std::filesystem::path next = settings;
    next += ".next";
    IniFile::copyFile(settings, next, IniFile::Lock::None);
    try {
        IniFile(settings).WriteInteger(section, dayKey, dateNumber(today));
    } catch (const SettingsError&) {
        std::error_code error;
        // The error_code form does not throw, so the SettingsError is what reaches the caller.
        std::filesystem::remove(next, error);
        throw;
    }
    // Runs from the oldest down so that each name is vacated before it is filled: 6 becomes 7,
    // then 5 becomes 6, and last ".next" becomes 1. Counting up would overwrite copies still to be
    // moved. A gap in the row is skipped.
    for (int n = kept; n >= 1; --n) {
        const auto from = n == 1 ? next : backupPath(settings, n - 1);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, error)))
            continue;
        if (std::rename(from.c_str(), backupPath(settings, n).c_str()) != 0)
            throw SettingsError("Cannot write " + backupPath(settings, n).string() + ": "
                                + std::strerror(errno));
    }
}

bool rotateIfDue(const std::filesystem::path& settings, const DateTime& today)
{
    // True means only that the system refused nothing; it is also returned when no copy was due or
    // the file is damaged. A damaged file is not rotated in, so it cannot push out a good copy.
    if (!due(settings, today) || inspect(settings) != Condition::Good)
        return true;
    try {
        rotate(settings, today);
        return true;
    } catch (const SettingsError&) {
        return false;
    }
}

void restore(const std::filesystem::path& settings, int n)
{
    // The backup is not inspected here, so n should come from newestGood.
    IniFile::copyFile(backupPath(settings, n), settings, IniFile::Lock::Target);
}

} // namespace pm::backups
