// Every key of the settings file that the three programs read or write, in
// one table: its section, name, type, the value a missing or unreadable key
// reads as, the range the launcher holds it to, and which programs read and
// write it. The pet (pimbopet), the launcher (pimboload) and their windows
// read and write the file only through these keys; the screen-saver launcher
// (pimdoze) reads and writes no settings file.
//
// Reading follows the file's own rules (see IniFile.h): a missing key, or one
// that is no number, reads as the key's default. A read never holds a number
// to its range: the pet and the help window keep what the file says, the
// launcher mends a value it cannot use and says so (launcher/Modes.h), and
// the idle mode dialog shows the nearest value its box can hold. inRange and
// clamp give them the range.
//
// The statements database and the job titles are families of keys: one text
// section per policy area with its lines under "1", "2"... and their count
// under "number", the area's stance section (the area's name and "s") with a
// stance under each line's number, and the three lists of title parts under
// "0" to "51". The installed file brings them; the forum adds lines to the
// general area.
#pragma once

#include "settings/IniFile.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pm::settings {

// The pet's own section: his ten values, the appearance modes, sound, the
// launcher's keys and the author page's reminder.
inline constexpr std::string_view petSection = "pimbo1";
// Written with the program's name by every save, never read.
inline constexpr std::string_view configurationSection = "Configuration";
// Pocketmin's own additions: presence, the login entry, backups, captions and
// the pet's place on the desktop.
inline constexpr std::string_view ownSection = "Pocketmin";

enum class Type {
    Flag,    // an integer, 0 false and anything else true; written "1" or "0"
    Number,  // a decimal (or "0x" hexadecimal) 32-bit integer
    Text,    // any text on one line
    Moment,  // a local minute, "YYYY-MM-DD HH:MM"
    Clock,   // a minute of the day, "HH:MM"
    Days,    // days of the week, "mon,tue,wed,thu,fri"
};

// The programs that read or write a key, a bit each.
enum Program : unsigned {
    nobody = 0,
    pimbopet = 1u << 0,       // the pet and his windows
    pimboload = 1u << 1,      // the launcher and its idle mode dialog
    installedFile = 1u << 2,  // the installed settings file brings it
};
inline constexpr unsigned bothPrograms = pimbopet | pimboload;

inline constexpr int32_t anyNumber = std::numeric_limits<int32_t>::min();
inline constexpr int32_t allNumbers = std::numeric_limits<int32_t>::max();

struct Key {
    std::string_view section;
    std::string_view name;  // for a family, its pattern: "<n>"
    Type type;
    int32_t fallbackNumber;         // Flag and Number: what a missing key reads as
    std::string_view fallbackText;  // the other types: what a missing key reads as
    int32_t least, most;            // Number: the range the launcher holds it to
    unsigned readBy, writtenBy;     // Program bits
    std::string_view about;         // what it means and which window writes it
};

// Typed keys: the type says what a read gives and a write takes.
struct Flag : Key {};
struct Number : Key {};
struct Text : Key {};

constexpr Flag flag(std::string_view section, std::string_view name, bool fallback, unsigned readBy,
                    unsigned writtenBy, std::string_view about)
{
    return {{section, name, Type::Flag, fallback ? 1 : 0, {}, 0, 1, readBy, writtenBy, about}};
}

constexpr Number number(std::string_view section, std::string_view name, int32_t fallback, int32_t least,
                        int32_t most, unsigned readBy, unsigned writtenBy, std::string_view about)
{
    return {{section, name, Type::Number, fallback, {}, least, most, readBy, writtenBy, about}};
}

constexpr Text text(std::string_view section, std::string_view name, Type type, std::string_view fallback,
                    unsigned readBy, unsigned writtenBy, std::string_view about)
{
    return {{section, name, type, 0, fallback, 0, 0, readBy, writtenBy, about}};
}

// --- the pet's values: every save writes all ten, every load reads them ------------------

// Any number, -1 when missing; only the pet reads and writes them.
constexpr Number petValue(std::string_view name, std::string_view about)
{
    return number(petSection, name, -1, anyNumber, allNumbers, pimbopet, pimbopet, about);
}

inline constexpr Number health = petValue("health", "health");
inline constexpr Number popular = petValue("popular", "popularity");
inline constexpr Number hunger = petValue("hunger", "hunger");
inline constexpr Number selfsuf = petValue("selfsuf", "self-sufficiency");
inline constexpr Number social = petValue("social", "social policy score");
inline constexpr Number environment = petValue("environment", "environment policy score");
inline constexpr Number europe = petValue("europe", "Europe policy score");
inline constexpr Number general = petValue("general", "general policy score");
inline constexpr Number economic = petValue("economic", "economic policy score");
inline constexpr Number defence = petValue("defence", "defence policy score");

// In the order of the pet's save.
inline constexpr std::array<const Number*, 10> petValues = {
    &health, &popular, &hunger, &selfsuf, &social, &environment, &europe, &general, &economic, &defence};

// --- the appearance modes and sound: the help window writes them -------------------------

inline constexpr int32_t shortestIdleMinutes = 1;
inline constexpr int32_t longestIdleMinutes = 24 * 60;
// Ten years: beyond that a drawn day would be a promise nobody sees kept.
inline constexpr int32_t longestRandays = 3653;

inline constexpr Flag startup = flag(petSection, "startup", true, bothPrograms, pimbopet,
                                     "at every login (help window)");
inline constexpr Flag scsav = flag(petSection, "scsav", false, bothPrograms, bothPrograms,
                                   "when the desktop has been idle (idle mode dialog; the help window "
                                   "writes it back as it finds it)");
inline constexpr Flag newsb = flag(petSection, "newsb", false, bothPrograms, pimbopet,
                                   "at the top of every hour (help window)");
inline constexpr Flag parl = flag(petSection, "parl", false, bothPrograms, pimbopet,
                                  "once on a day drawn within randays days (help window)");
inline constexpr Number savtim = number(petSection, "savtim", 5, shortestIdleMinutes, longestIdleMinutes,
                                        bothPrograms, bothPrograms,
                                        "idle minutes before idle mode (idle mode dialog; the help "
                                        "window writes it back)");
inline constexpr Number randays = number(petSection, "randays", 1, anyNumber, longestRandays, bothPrograms,
                                         pimbopet,
                                         "days the parliamentary day is drawn within; 0 or less: every "
                                         "day (help window)");
inline constexpr Flag sounds = flag(petSection, "sounds", true, pimbopet, pimbopet,
                                    "sound on (help window); the pet's load keeps its own value when "
                                    "missing");

// --- the launcher's keys -----------------------------------------------------------------

inline constexpr Flag loader = flag(petSection, "loader", false, bothPrograms, bothPrograms,
                                    "this run was started by the launcher: it sets 1, the pet's load 0");
inline constexpr Flag running = flag(petSection, "running", false, nobody, pimbopet,
                                     "1 after the pet's load, 0 after its save");
inline constexpr Text parlday = text(petSection, "parlday", Type::Moment, "", pimboload, pimboload,
                                     "the moment drawn for the next parliamentary appearance");

// --- the author page's reminder ----------------------------------------------------------

inline constexpr Text remindmonth = text(petSection, "remindmonth", Type::Text, "", nobody, pimbopet,
                                         "reminder's month");
inline constexpr Text reminday = text(petSection, "reminday", Type::Text, "", nobody, pimbopet,
                                      "reminder's day");
inline constexpr Flag remind = flag(petSection, "remind", false, nobody, pimbopet, "reminder asked for");

// --- the program's name -------------------------------------------------------------------

inline constexpr Text configurationName = text(configurationSection, "Name", Type::Text, "", nobody, pimbopet,
                                               "the pet's name, written by every save");

// --- Pocketmin's own: presence (see presence/Presence.h) -------------------------------------

inline constexpr Flag mute = flag(ownSection, "mute", false, bothPrograms, pimbopet,
                                  "sounds, music and speech silent");
inline constexpr Flag stepaside = flag(ownSection, "stepaside", true, bothPrograms, pimbopet,
                                       "steps aside for full-screen windows");
inline constexpr Text quietuntil = text(ownSection, "quietuntil", Type::Moment, "", bothPrograms, pimbopet,
                                        "quiet until that local minute");
inline constexpr Text quietfrom = text(ownSection, "quietfrom", Type::Clock, "", bothPrograms, pimbopet,
                                       "start of the daily quiet span; empty: none");
inline constexpr Text quietto = text(ownSection, "quietto", Type::Clock, "", bothPrograms, pimbopet,
                                     "end of the daily quiet span; earlier than its start: across midnight");
inline constexpr Text quietdays = text(ownSection, "quietdays", Type::Days, "mon,tue,wed,thu,fri",
                                       bothPrograms, pimbopet, "the days a daily span starts on");
inline constexpr Text awakeuntil = text(ownSection, "awakeuntil", Type::Moment, "", bothPrograms, pimbopet,
                                        "the daily span that ends then was ended early by hand");

// --- Pocketmin's own: the rest ----------------------------------------------------------------

inline constexpr Flag loginentry = flag(ownSection, "loginentry", false, pimbopet, pimbopet,
                                        "the first start wrote the login entry");
inline constexpr Number lastbackup = number(ownSection, "lastbackup", 0, anyNumber, allNumbers, pimbopet,
                                            pimbopet, "day of the last backup, yyyymmdd");
inline constexpr Flag captions = flag(ownSection, "captions", false, pimbopet, pimbopet,
                                      "captions under the pet shown");
inline constexpr Text place = text(ownSection, "place", Type::Text, "", pimbopet, pimbopet,
                                   "where the pet was left, \"x,y\", the top-left corner of his frame");

// --- the statements database and the job titles (families) ------------------------------------

inline constexpr std::array<std::string_view, 6> statementAreas = {"social",   "environment", "europe",
                                                                   "economic", "general",     "defence"};
inline constexpr std::array<std::string_view, 6> stanceSections = {"socials",   "environments", "europes",
                                                                   "economics", "generals",     "defences"};
inline constexpr std::array<std::string_view, 3> titleSections = {"title1", "title2", "title3"};
// The area the forum adds its ideas to.
inline constexpr std::string_view forumArea = statementAreas[4];
// Every section of the database and the titles, as the installed file brings them.
inline constexpr std::array<std::string_view, 15> contentSections = {
    statementAreas[0], stanceSections[0], statementAreas[1], stanceSections[1], statementAreas[2],
    stanceSections[2], statementAreas[3], stanceSections[3], statementAreas[4], stanceSections[4],
    statementAreas[5], stanceSections[5], titleSections[0],  titleSections[1],  titleSections[2]};

inline constexpr Number statementCount = number("<area>", "number", -1, anyNumber, allNumbers, pimbopet,
                                                pimbopet | installedFile,
                                                "how many lines the area holds; the forum counts up");
inline constexpr Text statementLine = text("<area>", "<n>", Type::Text, " ", pimbopet, pimbopet | installedFile,
                                           "a statement, from 1 to the count");
inline constexpr Number statementStance = number("<area>s", "<n>", -1, anyNumber, allNumbers, pimbopet,
                                                 pimbopet | installedFile,
                                                 "the stance of the statement of that number");
inline constexpr Text titlePart = text("title1…title3", "<n>", Type::Text, "", pimbopet, installedFile,
                                       "a part of a job title, 0 to 51");

// The whole table, section by section.
std::span<const Key* const> keys();

// --- reading and writing --------------------------------------------------------------------

bool read(const IniFile& ini, const Flag& key);
bool read(const IniFile& ini, const Flag& key, bool fallback);
int32_t read(const IniFile& ini, const Number& key);
int32_t read(const IniFile& ini, const Number& key, int32_t fallback);
std::string read(const IniFile& ini, const Text& key);
// The raw text, or nothing when the key is missing.
std::optional<std::string> raw(const IniFile& ini, const Key& key);
// The text a Number key holds when it is there but no number (the default
// then applies), or nothing.
std::optional<std::string> unreadableNumber(const IniFile& ini, const Number& key);

bool inRange(const Number& key, int32_t value);
int32_t clamp(const Number& key, int32_t value);

// One write of a key, for IniFile::write.
IniFile::Change change(const Flag& key, bool value);
IniFile::Change change(const Number& key, int32_t value);
IniFile::Change change(const Text& key, std::string value);

// The appearance modes as the file holds them, each missing or unreadable
// value its default, nothing mended.
struct AppearanceModes {
    bool startup = true;
    bool scsav = false;
    bool newsb = false;
    bool parl = false;
    int32_t savtim = 5;
    int32_t randays = 1;
    bool operator==(const AppearanceModes&) const = default;
};
AppearanceModes readModes(const IniFile& ini);

// The statements database and the job titles.
int32_t readStatementCount(const IniFile& ini, std::string_view area);
std::string readStatement(const IniFile& ini, std::string_view area, int32_t n);
int32_t readStatementStance(const IniFile& ini, std::string_view area, int32_t n);
std::string readTitlePart(const IniFile& ini, std::size_t list, int32_t n);
// The forum's new line n of its area with its stance, and the count that
// takes it in, in one save. Throws SettingsError.
void writeForumLine(IniFile& ini, int32_t n, std::string line, int32_t stance);

// Text for the table: a key's default and range as the file would hold them.
std::string defaultText(const Key& key);
std::string rangeText(const Key& key);

} // namespace pm::settings
