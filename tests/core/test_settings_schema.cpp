// The table of settings keys: the names and defaults the programs rely on,
// every key's default and range written and read back, and a value the file
// cannot give as it stands read as each program reads it (the pet and the help
// window as it is, the launcher mended with a note, the idle mode dialog held
// to its box).
#include "launcher/Modes.h"
#include "presence/Presence.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>

namespace pm::settings {
// Cases named by their key, not by an address.
void PrintTo(const Key* key, std::ostream* out) { *out << key->section << '/' << key->name; }
} // namespace pm::settings

namespace {

using namespace pm;
using pm::test::PetRig;
using pm::test::TempDir;

// The statements database and the job titles: a pattern, not one key.
bool isFamily(const settings::Key& key)
{
    // Such an entry stands for many names, so there is no single one to pin or to write and read
    // back. Both the pinned comparison and the EveryKey suite leave it out.
    return key.section.find('<') != std::string_view::npos || key.name.find('<') != std::string_view::npos;
}

// GoogleTest takes only letters, digits and underscores in a case name, so pimbo1/savtim becomes
// pimbo1_savtim. Names must also be unique within a suite: two keys that differ only in
// punctuation would clash here.
std::string caseName(const settings::Key& key)
{
    std::string name = std::string(key.section) + "_" + std::string(key.name);
    // The cast matters because isalnum is undefined for a negative char.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// --- the names and defaults, as the file has always held them -------------------------------

struct Pinned {
    const char* section;
    const char* name;
    settings::Type type;
    // The default in the form settings::defaultText gives it, so numbers and flags are compared as
    // text.
    const char* fallback;
};

// Written out by hand rather than taken from the schema, so that a changed name, type or default
// there fails the test. A new plain key needs a row here too.
const Pinned pinned[] = {
    {"pimbo1", "health", settings::Type::Number, "-1"},
    {"pimbo1", "popular", settings::Type::Number, "-1"},
    {"pimbo1", "hunger", settings::Type::Number, "-1"},
    {"pimbo1", "selfsuf", settings::Type::Number, "-1"},
    {"pimbo1", "social", settings::Type::Number, "-1"},
    {"pimbo1", "environment", settings::Type::Number, "-1"},
    {"pimbo1", "europe", settings::Type::Number, "-1"},
    {"pimbo1", "general", settings::Type::Number, "-1"},
    {"pimbo1", "economic", settings::Type::Number, "-1"},
    {"pimbo1", "defence", settings::Type::Number, "-1"},
    {"pimbo1", "startup", settings::Type::Flag, "1"},
    {"pimbo1", "scsav", settings::Type::Flag, "0"},
    {"pimbo1", "newsb", settings::Type::Flag, "0"},
    {"pimbo1", "parl", settings::Type::Flag, "0"},
    {"pimbo1", "savtim", settings::Type::Number, "5"},
    {"pimbo1", "randays", settings::Type::Number, "1"},
    {"pimbo1", "sounds", settings::Type::Flag, "1"},
    {"pimbo1", "loader", settings::Type::Flag, "0"},
    {"pimbo1", "running", settings::Type::Flag, "0"},
    {"pimbo1", "parlday", settings::Type::Moment, ""},
    {"pimbo1", "remindmonth", settings::Type::Text, ""},
    {"pimbo1", "reminday", settings::Type::Text, ""},
    {"pimbo1", "remind", settings::Type::Flag, "0"},
    {"Configuration", "Name", settings::Type::Text, ""},
    {"Pocketmin", "mute", settings::Type::Flag, "0"},
    {"Pocketmin", "stepaside", settings::Type::Flag, "1"},
    {"Pocketmin", "quietuntil", settings::Type::Moment, ""},
    {"Pocketmin", "quietfrom", settings::Type::Clock, ""},
    {"Pocketmin", "quietto", settings::Type::Clock, ""},
    {"Pocketmin", "quietdays", settings::Type::Days, "mon,tue,wed,thu,fri"},
    {"Pocketmin", "awakeuntil", settings::Type::Moment, ""},
    {"Pocketmin", "loginentry", settings::Type::Flag, "0"},
    {"Pocketmin", "lastbackup", settings::Type::Number, "0"},
    {"Pocketmin", "captions", settings::Type::Flag, "0"},
    {"Pocketmin", "place", settings::Type::Text, ""},
};

TEST(SettingsSchema, HoldsEveryKeyByItsOwnNameTypeAndDefaultAndNoOther)
{
    std::set<std::string> expected, held;
    for (const Pinned& p : pinned)
        expected.insert(std::string(p.section) + "/" + p.name);
    for (const settings::Key* key : settings::keys()) {
        if (isFamily(*key))
            continue;
        const std::string name = std::string(key->section) + "/" + std::string(key->name);
        // insert reports false in second when the name is already in the set, which is how a key
        // listed twice shows up.
        EXPECT_TRUE(held.insert(name).second) << name << " twice";
        const Pinned* found = nullptr;
        for (const Pinned& p : pinned)
            if (key->section == p.section && key->name == p.name)
                found = &p;
        // An assertion that ends the test, since found is dereferenced just below.
        ASSERT_NE(found, nullptr) << name << " is not a key the programs have";
        EXPECT_EQ(key->type, found->type) << name;
        EXPECT_EQ(settings::defaultText(*key), found->fallback) << name;
        EXPECT_NE(key->writtenBy, 0u) << name << " is written by nobody";
    }
    // The loop walks only the schema's keys, so a pinned key that the schema has lost is caught
    // here and nowhere earlier.
    EXPECT_EQ(held, expected);
}

TEST(SettingsSchema, TheContentSectionsAreTheSixAreasTheirStancesAndTheThreeTitleLists)
{
    // Compared as sets, so the order of contentSections is free and a repeated entry would go
    // unnoticed.
    const std::set<std::string_view> content(settings::contentSections.begin(), settings::contentSections.end());
    EXPECT_EQ(content, (std::set<std::string_view>{"social", "socials", "environment", "environments", "europe",
                                                   "europes", "economic", "economics", "general", "generals",
                                                   "defence", "defences", "title1", "title2", "title3"}));
    // The two arrays are paired by index: the stances of area i are in stanceSections[i], as
    // socials goes with social. Reordering one means reordering the other.
    for (std::size_t i = 0; i < settings::statementAreas.size(); ++i)
        EXPECT_EQ(std::string(settings::statementAreas[i]) + "s", settings::stanceSections[i]);
    EXPECT_EQ(settings::forumArea, "general");
}

// --- every key: its default when missing, its default and range written and read back ---------

class EveryKey : public ::testing::TestWithParam<const settings::Key*> {};

TEST_P(EveryKey, ReadsItsDefaultWhenMissingAndGivesBackWhatWasWritten)
{
    const settings::Key& key = *GetParam();
    TempDir dir;
    // The cache is cleared through a static call and so is not tied to one IniFile. Clearing it
    // here and at the end keeps one case's content from reaching another.
    IniFile::clearCache();
    IniFile ini(dir / "pimbo.INI");
    switch (key.type) {
    case settings::Type::Flag: {
        // The type tag alone decides this cast, so a key tagged Flag must really be a
        // settings::Flag object; the other branches rely on the same match.
        const auto& flag = static_cast<const settings::Flag&>(key);
        EXPECT_EQ(settings::read(ini, flag), key.fallbackNumber != 0);
        // The default goes first and its opposite second, so the last read cannot pass merely by
        // falling back to the default.
        for (const bool value : {key.fallbackNumber != 0, key.fallbackNumber == 0}) {
            ini.write({settings::change(flag, value)});
            EXPECT_EQ(ini.find(key.section, key.name), value ? "1" : "0");
            EXPECT_EQ(settings::read(ini, flag), value);
            EXPECT_EQ(settings::read(ini, flag, !value), value);  // a fallback only stands in for a missing key
        }
        break;
    }
    case settings::Type::Number: {
        const auto& number = static_cast<const settings::Number&>(key);
        EXPECT_EQ(settings::read(ini, number), key.fallbackNumber);
        // While the key is missing, a fallback given by the caller wins over the key's own
        // default.
        EXPECT_EQ(settings::read(ini, number, 77), 77);
        // Both ends of the range are allowed values, and the default must lie within it too, or
        // inRange and clamp fail here.
        for (const int32_t value : {key.fallbackNumber, key.least, key.most}) {
            EXPECT_TRUE(settings::inRange(number, value));
            ini.write({settings::change(number, value)});
            EXPECT_EQ(settings::read(ini, number), value);
            EXPECT_EQ(settings::clamp(number, value), value);
        }
        break;
    }
    // Moment, Clock and Days keys come here along with Text, so all four must be settings::Text
    // objects.
    default: {
        const auto& text = static_cast<const settings::Text&>(key);
        EXPECT_EQ(settings::read(ini, text), key.fallbackText);
        // Reading the default has not stored it: raw still finds nothing in the file.
        EXPECT_FALSE(settings::raw(ini, key));
        ini.write({settings::change(text, std::string(key.fallbackText))});
        EXPECT_EQ(settings::read(ini, text), key.fallbackText);
        // The comma has to come back uncut, as the default of quietdays is itself a comma list.
        ini.write({settings::change(text, "a,b")});
        EXPECT_EQ(settings::raw(ini, key), "a,b");
        break;
    }
    }
    IniFile::clearCache();
}

// The pointers are those settings::keys() hands out and are held until the cases run, so the keys
// must live that long.
std::vector<const settings::Key*> plainKeys()
{
    std::vector<const settings::Key*> plain;
    for (const settings::Key* key : settings::keys())
        if (!isFamily(*key))
            plain.push_back(key);
    return plain;
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryKey, ::testing::ValuesIn(plainKeys()),
                         [](const auto& info) { return caseName(*info.param); });

TEST(SettingsSchema, TheDailyQuietDaysDefaultIsTheOnePresenceTakesForAMissingKey)
{
    // The default is held in two places, as text in the schema and as days in DailyQuiet. Changing
    // only one would make a missing key mean different days to different readers.
    EXPECT_EQ(presence::parseDays(settings::quietdays.fallbackText), presence::DailyQuiet{}.days);
}

// --- a value the file cannot give as it stands, as each program reads it -----------------------

struct BadValue {
    // Becomes the case name unchanged, so it may hold only letters, digits and underscores.
    const char* name;
    const char* lines;  // of [pimbo1], with the mode on whose number it is
    int32_t petSavtim, petRandays;            // the pet and the help window: as read
    int32_t launcherSavtim, launcherRandays;  // the launcher: mended
    // Clamped from the number as the pet reads it, not from the launcher's mended one.
    int32_t dialogSavtim;                     // the idle mode dialog's box
    bool noted;                               // the launcher says what it mended
};

// The launcher mends a number only while its mode is on: savtim=0 becomes 1 with a note under
// scsav=1, but stays 0 without one under scsav=0. Text that is no number gives the default, 5 or
// 1, and a note. 0x10 is a valid 16, and randays=-4 is kept, while 99999 is cut to 3653. The
// number a row does not set shows its default.
const BadValue badValues[] = {
    {"SavtimNoNumber", "scsav=1\nsavtim=soon\n", 5, 1, 5, 1, 5, true},
    {"SavtimZero", "scsav=1\nsavtim=0\n", 0, 1, 1, 1, 1, true},
    {"SavtimTooLong", "scsav=1\nsavtim=5000\n", 5000, 1, 1440, 1, 1440, true},
    {"SavtimHexadecimal", "scsav=1\nsavtim=0x10\n", 16, 1, 16, 1, 16, false},
    {"SavtimOffIsNotMended", "scsav=0\nsavtim=0\n", 0, 1, 0, 1, 1, false},
    {"RandaysTooLong", "parl=1\nrandays=99999\n", 5, 99999, 5, 3653, 5, true},
    {"RandaysNoNumber", "parl=1\nrandays=often\n", 5, 1, 5, 1, 5, true},
    {"RandaysNegativeIsEveryDay", "parl=1\nrandays=-4\n", 5, -4, 5, -4, 5, false},
};

// Without this GoogleTest would print the struct as raw bytes.
void PrintTo(const BadValue& c, std::ostream* out) { *out << c.name; }

class BadModeValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadModeValue, EachReaderKeepsItsOwnWay)
{
    const BadValue& c = GetParam();
    PetRig rig;
    rig.writeSettings(std::string("[pimbo1]\n") + c.lines);
    // Cleared after the file is written and before the first reader, so that none is served an
    // earlier copy.
    IniFile::clearCache();

    rig.pet.loder();
    EXPECT_EQ(rig.pet.savtim, c.petSavtim);
    EXPECT_EQ(rig.pet.randays, c.petRandays);
    // The help window reads the same.
    const settings::AppearanceModes held = settings::readModes(IniFile(rig.dir / "pimbo.INI"));
    EXPECT_EQ(held.savtim, c.petSavtim);
    EXPECT_EQ(held.randays, c.petRandays);

    const launcher::Modes modes = launcher::readModes(rig.dir / "pimbo.INI");
    EXPECT_EQ(modes.savtim, c.launcherSavtim);
    EXPECT_EQ(modes.randays, c.launcherRandays);
    // Checks only whether there is a note, not what it says.
    EXPECT_EQ(!modes.notes.empty(), c.noted);

    // The box ignores whether the mode is on: with scsav=0 a stored 0 still shows as 1, where the
    // launcher keeps 0.
    EXPECT_EQ(settings::clamp(settings::savtim, held.savtim), c.dialogSavtim);
}

// startup=no and scsav=yes are no numbers and fall back to on and off, so the word yes does not
// switch a flag on. parl=2 counts as on, since a number other than 0 will do.
TEST(SettingsSchema, AFlagThatIsNoNumberReadsAsItsDefaultForThePetAndTheLauncher)
{
    PetRig rig;
    rig.writeSettings("[pimbo1]\nstartup=no\nscsav=yes\nnewsb=0x0\nparl=2\n");
    IniFile::clearCache();
    rig.pet.loder();
    const launcher::Modes modes = launcher::readModes(rig.dir / "pimbo.INI");
    for (const auto& [pet, launcher] : {std::pair{rig.pet.startup, modes.startup}, std::pair{rig.pet.scsav, modes.scsav},
                                        std::pair{rig.pet.newsb, modes.newsb}, std::pair{rig.pet.parl, modes.parl}})
        EXPECT_EQ(pet, launcher);
    // Only the launcher's flags are checked by value; the loop above has already tied the pet's to
    // them.
    EXPECT_TRUE(modes.startup);
    EXPECT_FALSE(modes.scsav);
    EXPECT_FALSE(modes.newsb);
    EXPECT_TRUE(modes.parl);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadModeValue, ::testing::ValuesIn(badValues),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
