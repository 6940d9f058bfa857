/*
 * Binds the key descriptions to the file rules: each typed read or change takes section, name and
 * default from a key and leaves parsing to IniFile. Reads never apply a range; callers do that
 * with inRange and clamp. Changes are only built here and reach the file through IniFile::write,
 * which writeForumLine calls itself. Nothing is cached or shared beyond the constant table.
 */
#include "settings/Schema.h"

#include <algorithm>

namespace pm::settings {

namespace {

// The size is set by hand: an entry too many fails to compile, but one too few leaves a null
// pointer at the end for whoever walks keys().
constexpr std::array<const Key*, 39> table = {
    &health, &popular, &hunger, &selfsuf, &social, &environment, &europe, &general, &economic, &defence,
    &startup, &scsav, &newsb, &parl, &savtim, &randays, &sounds,
    &loader, &running, &parlday,
    &remindmonth, &reminday, &remind,
    &configurationName,
    &mute, &stepaside, &quietuntil, &quietfrom, &quietto, &quietdays, &awakeuntil,
    &loginentry, &lastbackup, &captions, &place,
    &statementCount, &statementLine, &statementStance, &titlePart};

} // namespace

std::span<const Key* const> keys() { return table; }

bool read(const IniFile& ini, const Flag& key) { return read(ini, key, key.fallbackNumber != 0); }

bool read(const IniFile& ini, const Flag& key, bool fallback)
{
    return ini.ReadBool(key.section, key.name, fallback);
}

int32_t read(const IniFile& ini, const Number& key) { return read(ini, key, key.fallbackNumber); }

int32_t read(const IniFile& ini, const Number& key, int32_t fallback)
{
    return ini.ReadInteger(key.section, key.name, fallback);
}

std::string read(const IniFile& ini, const Text& key)
{
    return ini.ReadString(key.section, key.name, key.fallbackText);
}

std::optional<std::string> raw(const IniFile& ini, const Key& key) { return ini.find(key.section, key.name); }

// A missing key gives nothing, like a readable one: "0x10" gives nothing, "abc" comes back as
// "abc".
std::optional<std::string> unreadableNumber(const IniFile& ini, const Number& key)
{
    auto text = raw(ini, key);
    if (text && IniFile::parseInteger(*text))
        return std::nullopt;
    return text;
}

bool inRange(const Number& key, int32_t value) { return value >= key.least && value <= key.most; }

int32_t clamp(const Number& key, int32_t value) { return std::clamp(value, key.least, key.most); }

// The result views the key's section and name but owns its value, so only the key's text must
// outlive it.
IniFile::Change change(const Flag& key, bool value) { return {key.section, key.name, value ? "1" : "0"}; }

IniFile::Change change(const Number& key, int32_t value)
{
    return {key.section, key.name, std::to_string(value)};
}

IniFile::Change change(const Text& key, std::string value)
{
    return {key.section, key.name, std::move(value)};
}

AppearanceModes readModes(const IniFile& ini)
{
    // Filled by position: the first four are all bool, so a swapped pair would still compile.
    return {read(ini, startup), read(ini, scsav), read(ini, newsb), read(ini, parl),
            read(ini, savtim),  read(ini, randays)};
}

int32_t readStatementCount(const IniFile& ini, std::string_view area)
{
    // The family key's section is only the pattern "<area>", so the real one comes from the
    // caller.
    return ini.ReadInteger(area, statementCount.name, statementCount.fallbackNumber);
}

std::string readStatement(const IniFile& ini, std::string_view area, int32_t n)
{
    return ini.ReadString(area, std::to_string(n), statementLine.fallbackText);
}

int32_t readStatementStance(const IniFile& ini, std::string_view area, int32_t n)
{
    return ini.ReadInteger(std::string(area) + "s", std::to_string(n), statementStance.fallbackNumber);
}

std::string readTitlePart(const IniFile& ini, std::size_t list, int32_t n)
{
    // A list outside 0 to 2 throws std::out_of_range.
    return ini.ReadString(titleSections.at(list), std::to_string(n), titlePart.fallbackText);
}

void writeForumLine(IniFile& ini, int32_t n, std::string line, int32_t stance)
{
    const std::string key = std::to_string(n);
    ini.write({{forumArea, key, std::move(line)},
               {forumArea, statementCount.name, key},
               {stanceSections[4], key, std::to_string(stance)}});
}

std::string defaultText(const Key& key)
{
    if (key.type == Type::Flag || key.type == Type::Number)
        return std::to_string(key.fallbackNumber);
    return std::string(key.fallbackText);
}

std::string rangeText(const Key& key)
{
    switch (key.type) {
    case Type::Flag:
        return "0 or 1 (any other number reads as 1)";
    case Type::Number: {
        // The int32_t limits stand for no limit: randays gives "at most 3653", savtim "1..1440".
        if (key.least == anyNumber && key.most == allNumbers)
            return "any";
        const std::string low = key.least == anyNumber ? std::string() : std::to_string(key.least);
        const std::string high = key.most == allNumbers ? std::string() : std::to_string(key.most);
        if (low.empty())
            return "at most " + high;
        if (high.empty())
            return "at least " + low;
        return low + ".." + high;
    }
    case Type::Moment:
        return "YYYY-MM-DD HH:MM, or empty";
    case Type::Clock:
        return "HH:MM, or empty";
    case Type::Days:
        return "mon,tue,wed,thu,fri,sat,sun, any of them";
    case Type::Text:
        break;
    }
    return "one line";
}

} // namespace pm::settings
