/*
 * Judges whether a settings file is whole, keeps a numbered row of copies beside it and brings
 * back from a copy what the file has lost. rotateIfDue is the daily path: due and inspectSettings
 * decide whether anything happens, then either the day alone is noted or rotate shifts the row.
 * For repair, keepingPlace picks a free name, keepAside saves what stands there, and restore or
 * fillLostSections then changes the settings file, so keepAside has to come first. No state is
 * held in memory here; the day of the last copy is a key in the settings file itself.
 */
#include "settings/Backups.h"

#include "settings/IniDocument.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pm::backups {

namespace {

// The statements database and the job titles, as the installed file brings
// them; the forum adds to them, nothing takes one away.
using settings::contentSections;

// Up to one control character in a hundred bytes is tolerated: in 250 bytes two pass (200 <= 250)
// and three do not (300). A single NUL refuses the file, bytes from 0x80 up are not counted, and
// an empty file passes.
bool looksLikeText(const std::string& bytes)
{
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return false;
        // Tabs, line breaks, form feeds and the old end-of-file mark are text.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1a)
            ++controls;
    }
    return controls * 100 <= bytes.size();
}

std::optional<std::string> readPlainFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The text without the day of its last backup, which is all a save on a
// later day may have changed.
std::string withoutDayNote(std::string bytes)
{
    // Set in both, present or not, so that the first copy, made before the
    // day was ever noted, compares equal too.
    IniDocument document(std::move(bytes));
    document.set(settings::lastbackup.section, settings::lastbackup.name, "");
    return document.text();
}

// If either file cannot be read the answer is false, so the caller goes on to make a real copy.
bool sameAsNewestBackup(const std::filesystem::path& settings)
{
    const auto newest = readPlainFile(backupPath(settings, 1));
    const auto current = readPlainFile(settings);
    return newest && current && withoutDayNote(*newest) == withoutDayNote(*current);
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Calls line(section, key, value) for each key line of a text, in order.
template <class Line>
void eachKeyLine(const std::string& text, Line line, std::vector<std::string>* sections = nullptr)
{
    std::string current;
    for (std::size_t at = 0; at < text.size();) {
        // Breaking at either character handles all line endings; "\r\n" only adds an empty row,
        // which is skipped below.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view row = IniDocument::trim(std::string_view(text).substr(at, end - at));
        at = end + 1;
        if (!row.empty() && row.front() == '[') {
            const auto close = row.find(']');
            // A header without its closing bracket takes the rest of the row as its name.
            current = std::string(
                IniDocument::trim(row.substr(1, close == std::string_view::npos ? row.size() - 1 : close - 1)));
            if (sections)
                sections->push_back(current);
            continue;
        }
        const auto equals = row.find('=');
        // Keys before the first header belong to no section and are passed over. Only the first
        // '=' divides a row, so a value may contain more of them.
        if (row.empty() || row.front() == ';' || equals == std::string_view::npos || current.empty())
            continue;
        // Key and value are views into text, so a callback that keeps them must copy them.
        line(current, IniDocument::trim(row.substr(0, equals)), IniDocument::trim(row.substr(equals + 1)));
    }
}

// Names come as written and in file order, with repeats, and include sections without any keys.
std::vector<std::string> sectionNames(const std::string& text)
{
    std::vector<std::string> names;
    eachKeyLine(text, [](const std::string&, std::string_view, std::string_view) {}, &names);
    return names;
}

[[noreturn]] void refuse(const std::filesystem::path& path, int error)
{
    throw SettingsError("Cannot write " + path.string() + ": " + std::strerror(error));
}

} // namespace

namespace {

// The test of one file; document, when given, gets the file's parsed text.
Condition inspectFile(const std::filesystem::path& file, std::optional<IniDocument>* document = nullptr)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as something in the way and
    // ends as NotAFile below, not as Missing, which would pass for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return Condition::Missing;
    if (!std::filesystem::is_regular_file(file, error))
        return Condition::NotAFile;
    auto bytes = readPlainFile(file);
    if (!bytes)
        return Condition::Unreadable;
    if (!looksLikeText(*bytes))
        return Condition::NotText;
    std::optional<IniDocument> own;
    // Binds to the caller's document or to the local one. It is filled before the section tests,
    // so a caller may get parsed text along with a result other than Good.
    std::optional<IniDocument>& parsed = document ? *document : own;
    parsed.emplace(std::move(*bytes));
    // The tests for damage come before those for an incomplete file, so a file with both kinds of
    // fault is reported as damaged.
    if (!parsed->hasSection(settings::petSection))
        return Condition::NoPetSection;
    // The ten values every save of the pet writes.
    bool anyValue = false;
    // One value found is enough; a file that lacks some of them still passes.
    for (const settings::Number* key : settings::petValues)
        anyValue = anyValue || parsed->find(key->section, key->name).has_value();
    if (!anyValue)
        return Condition::NoPetValues;
    std::size_t held = 0;
    for (const auto name : contentSections)
        held += parsed->hasSection(name) ? 1 : 0;
    // Having none of these sections is accepted, since only a part of them points to a cut: 0 or
    // all 15 pass, 14 do not.
    if (held != 0 && held != contentSections.size())
        return Condition::LacksSections;
    if (parsed->endsMidLine())
        return Condition::EndsMidLine;
    return Condition::Good;
}

} // namespace

Condition inspect(const std::filesystem::path& file)
{
    return inspectFile(file);
}

Condition inspectSettings(const std::filesystem::path& settings)
{
    std::optional<IniDocument> file;
    const Condition condition = inspectFile(settings, &file);
    if (condition != Condition::Good)
        return condition;
    // Only the newest good copy is compared, and the break ends the search there. Older copies are
    // not consulted, and sections that only the settings file holds do not matter.
    for (int n = 1; n <= kept; ++n) {
        std::optional<IniDocument> copy;
        if (inspectFile(backupPath(settings, n), &copy) != Condition::Good)
            continue;
        for (const auto& name : sectionNames(copy->text()))
            if (!file->hasSection(name))
                return Condition::LacksSections;
        break;
    }
    return condition;
}

bool isDamaged(Condition condition)
{
    // Whatever is not named here counts as damaged, so a new Condition falls on that side unless
    // isIncomplete lists it.
    return condition != Condition::Good && condition != Condition::Missing && !isIncomplete(condition);
}

bool isIncomplete(Condition condition)
{
    return condition == Condition::EndsMidLine || condition == Condition::LacksSections;
}

const char* describe(Condition condition)
{
    // Without a default label, a compiler that checks enum switches can warn when a new Condition
    // has no sentence.
    switch (condition) {
    case Condition::Good: return "it is good";
    case Condition::Missing: return "it is missing";
    case Condition::NotAFile: return "it is not a file (a folder, a broken link or a pipe stands in its place)";
    case Condition::Unreadable: return "it cannot be read";
    case Condition::NotText: return "it is no longer text";
    case Condition::NoPetSection: return "Pimbo's own section [pimbo1] is missing from it";
    case Condition::NoPetValues: return "Pimbo's own section [pimbo1] holds none of his values";
    case Condition::EndsMidLine: return "it ends in the middle of a line, cut short";
    case Condition::LacksSections:
        return "sections it always holds are missing from it, as from a file cut short";
    }
    return "";
}

std::filesystem::path backupPath(const std::filesystem::path& settings, int n)
{
    std::filesystem::path path = settings;
    // += joins text without a separator, giving "pimbo.INI.3"; /= would make a path inside a
    // folder.
    path += "." + std::to_string(n);
    return path;
}

// Uses inspect, so each copy is judged alone and not against the other copies.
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
    // Without a first copy one is due whatever day is noted. An error while looking counts the
    // same, as exists then returns false.
    if (!std::filesystem::exists(backupPath(settings, 1), error))
        return true;
    // Numbers of the form yyyymmdd grow with the calendar, so the same day or an earlier one is
    // not due.
    return dateNumber(today) > settings::read(IniFile(settings), settings::lastbackup);
}

void rotate(const std::filesystem::path& settings, const DateTime& today)
{
    // The new copy is made and the day noted first: a folder or a file that
    // refuses either leaves the older backups where they were, and a file
    // that refuses every save does not push them out one by one.
    std::filesystem::path next = settings;
    next += ".next";
    // The copy is taken before the day is noted, so it still carries the earlier day; this is why
    // sameAsNewestBackup must leave that key out.
    IniFile::copyFile(settings, next, IniFile::Lock::None);
    try {
        IniFile(settings).write({settings::change(settings::lastbackup, dateNumber(today))});
    } catch (const SettingsError&) {
        std::error_code error;
        // Removal reports through error, so a failure here cannot replace the exception that is
        // thrown on.
        std::filesystem::remove(next, error);
        throw;
    }
    // The row moves up as far as its first gap or damaged copy; only a row of
    // seven good copies loses its oldest.
    int top = kept;
    // If copy 3 is the first that is not good, top is 3: 2 moves to 3, 1 to 2 and the new copy to
    // 1, while 4 to 7 stay. Copy 7 needs no test, as it is the one overwritten when 1 to 6 are
    // good.
    for (int n = 1; n < kept; ++n)
        if (inspect(backupPath(settings, n)) != Condition::Good) {
            top = n;
            break;
        }
    // Goes from the top down so that each rename lands on a place already moved on; upwards, the
    // first rename would overwrite a copy not yet moved.
    for (int n = top; n >= 1; --n) {
        const auto from = n == 1 ? next : backupPath(settings, n - 1);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, error)))
            continue;
        if (std::rename(from.c_str(), backupPath(settings, n).c_str()) != 0)
            refuse(backupPath(settings, n), errno);
    }
}

// True means that nothing was refused, not that a copy was made: it is also the answer when none
// is due or the file is not good.
bool rotateIfDue(const std::filesystem::path& settings, const DateTime& today)
{
    if (!due(settings, today) || inspectSettings(settings) != Condition::Good)
        return true;
    try {
        // An unchanged file only gets the day noted, so days without changes do not push older,
        // different copies out of the row.
        if (sameAsNewestBackup(settings))
            IniFile(settings).write({settings::change(settings::lastbackup, dateNumber(today))});
        else
            rotate(settings, today);
        return true;
    } catch (const SettingsError&) {
        return false;
    }
}

std::filesystem::path keepingPlace(const std::filesystem::path& settings, const DateTime& now)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04u%02u%02u-%02u%02u%02u", unsigned(now.year),
                  unsigned(now.month), unsigned(now.day), unsigned(now.hour), unsigned(now.minute),
                  unsigned(now.second));
    std::filesystem::path base = settings;
    base += stamp;
    std::filesystem::path place = base;
    std::error_code error;
    // Numbering starts at 2 because the plain stamp is the first name tried. Links are not
    // followed, so a dangling link also counts as taken. Nothing is created, so the name is free
    // only as of this check.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(place, error)); ++n) {
        place = base;
        place += "-" + std::to_string(n);
    }
    return place;
}

void keepAside(const std::filesystem::path& settings, const std::filesystem::path& place)
{
    std::error_code error;
    // is_regular_file follows links, so a link to a plain file is copied like the file itself; a
    // folder or a dangling link goes on to the rename.
    if (std::filesystem::is_regular_file(settings, error)) {
        IniFile::copyFile(settings, place, IniFile::Lock::None);
        return;
    }
    // rename acts on a link itself, not on its target.
    if (std::rename(settings.c_str(), place.c_str()) != 0)
        refuse(place, errno);
    // The rename bypasses IniFile, so the cache is dropped lest it still answer for a file no
    // longer at this path.
    IniFile::clearCache();
}

// Works from the source's key lines, so a section the source holds without keys is not added, and
// one the settings file has, even an empty one, is left alone.
void fillLostSections(const std::filesystem::path& settings, const std::filesystem::path& source,
                      bool contentOnly)
{
    const auto lost = readPlainFile(settings);
    const auto from = readPlainFile(source);
    if (!lost || !from)
        return;
    const IniDocument document(*lost);
    // The source's key lines of each section the file lacks, the first of
    // each key only, as a reader finds them.
    struct Line {
        std::string section, key, value;
    };
    std::vector<Line> lines;
    std::set<std::string> seen;
    eachKeyLine(*from, [&](const std::string& section, std::string_view key, std::string_view value) {
        // Lowered so that the lookup in contentSections and the check for repeats ignore case.
        const std::string name = lowered(section);
        if (document.hasSection(section) || key.empty() || IniDocument::unstorableName(section, key)
            || (contentOnly
                && std::find(contentSections.begin(), contentSections.end(), name) == contentSections.end()))
            return;
        // A line break cannot occur in a name, as eachKeyLine splits there, so the joined text
        // stands for one section and key only. insert reports whether it was new, which keeps the
        // first of several equal keys.
        if (seen.insert(name + '\n' + lowered(std::string(key))).second)
            lines.push_back({section, std::string(key), std::string(value)});
    });
    if (lines.empty())
        return;
    std::vector<IniFile::Change> changes;
    changes.reserve(lines.size());
    for (const Line& l : lines)
        changes.push_back({l.section, l.key, l.value});
    IniFile(settings).writeAll(changes);
}

// Copy n is not inspected here; newestGood gives a number that has passed the test. What stood at
// the settings path is replaced.
void restore(const std::filesystem::path& settings, int n)
{
    IniFile::copyFile(backupPath(settings, n), settings, IniFile::Lock::Target);
}

} // namespace pm::backups
