// The autostart entry that brings the launcher up at login: its text, its
// quoting of awkward install paths, and when the pet's first start writes it.
#include "launcher/Autostart.h"
#include "system/Paths.h"
#include "settings/IniFile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace pm::launcher;
using pm::test::TempDir;
namespace fs = std::filesystem;

// Checks the entry's text line by line, then lets addLauncherToLogin and loginEntryAtStart work on
// folders inside a temporary directory and compares the files they leave. Both return something
// that tests false when there is no error, so EXPECT_FALSE on them does not say whether an entry
// was written; the file checks after it do. Environment variables steer the code under test, so
// tests that change them put them back. IniFile keeps a cache, which is cleared before stored
// settings are read back.
std::string lineOf(const std::string& text, const std::string& start)
{
    // The leading newline ties the match to the start of a line, so "Exec=" is not found inside
    // "TryExec=". The very first line of the text can't be found this way.
    const auto at = text.find("\n" + start);
    // For "A\nExec=x\n" the match is at 1 and the next newline at 8, so 6 characters are taken:
    // "Exec=x". Without a closing newline the length is huge and substr stops at the end of the
    // text.
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(Autostart, EntryStartsTheLauncherAndOffersTheIdleSettings)
{
    const std::string entry = autostartEntry("/usr/bin/pimboload");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    EXPECT_EQ(lineOf(entry, "Exec="), "Exec=/usr/bin/pimboload");
    EXPECT_EQ(lineOf(entry, "TryExec="), "TryExec=/usr/bin/pimboload");
    EXPECT_EQ(lineOf(entry, "Icon="), "Icon=org.example.Pocketmin");
    EXPECT_EQ(lineOf(entry, "Actions="), "Actions=idle-settings;");
    // lineOf returns the first match, so the main group's lines must be cut off before the
    // action's own Name and Exec can be read.
    const std::string action = entry.substr(entry.find("[Desktop Action idle-settings]"));
    EXPECT_EQ(lineOf(action, "Name="), "Name=Idle mode settings");
    EXPECT_EQ(lineOf(action, "Exec="), "Exec=/usr/bin/pimboload --settings");
}

TEST(Autostart, QuotesAnInstallPathWithReservedCharacters)
{
    // Inside the quotes " ` $ \ take a backslash; the line is then a string
    // value, whose backslashes are doubled. % is doubled so it is no field code.
    const std::string entry = autostartEntry("/opt/My Games/100% $pet\\x/pimboload");
    EXPECT_EQ(lineOf(entry, "Exec="), "Exec=\"/opt/My Games/100%% \\\\$pet\\\\\\\\x/pimboload\"");
    // TryExec is a plain string value: no quotes, % and $ as they are, and the one backslash
    // doubled once.
    EXPECT_EQ(lineOf(entry, "TryExec="), "TryExec=/opt/My Games/100% $pet\\\\x/pimboload");
}

class AutostartWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* own = std::getenv("POCKETMIN_CONFIG_DIR"))
            saved_ = own;
        // With this variable set addLauncherToLogin writes nothing, so a value from the caller's
        // environment would make the writing tests fail.
        unsetenv("POCKETMIN_CONFIG_DIR");
        fs::create_directories(dir / "bin");
        dir.write("bin/pimboload", "");
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so a value set by a test body doesn't reach the next
        // test. The optional tells an unset variable from an empty one.
        if (saved_)
            setenv("POCKETMIN_CONFIG_DIR", saved_->c_str(), 1);
        else
            unsetenv("POCKETMIN_CONFIG_DIR");
    }
    TempDir dir;

private:
    std::optional<std::string> saved_;
};

TEST_F(AutostartWrite, WritesTheEntryOnceAndLeavesTheUsersOwnAlone)
{
    EXPECT_FALSE(addLauncherToLogin(dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), autostartEntry(dir / "bin" / "pimboload"));

    dir.write("autostart/pimboload.desktop", "[Desktop Entry]\nHidden=true\n");
    EXPECT_FALSE(addLauncherToLogin(dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), "[Desktop Entry]\nHidden=true\n");
    // Exactly one file in the folder: neither call left a temporary or backup copy beside the
    // entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "autostart"), fs::directory_iterator()), 1);
}

TEST_F(AutostartWrite, WritesNothingWithoutTheLauncherOrForAPrivateSettingsFolder)
{
    EXPECT_FALSE(addLauncherToLogin(dir / "autostart", dir / "elsewhere"));
    setenv("POCKETMIN_CONFIG_DIR", (dir / "config").c_str(), 1);
    EXPECT_FALSE(addLauncherToLogin(dir / "autostart", dir / "bin"));
    EXPECT_FALSE(fs::exists(dir / "autostart"));
}

TEST_F(AutostartWrite, SaysWhyWhenTheFolderCannotBeMade)
{
    // A plain file under the folder's name makes creation fail whatever rights the tests run with.
    dir.write("autostart", "a file where the folder should be");
    const auto error = addLauncherToLogin(dir / "autostart", dir / "bin");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((dir / "autostart" / "pimboload.desktop").string()), std::string::npos);
}

// --- the login entry at the pet's start -------------------------------------------------------

TEST_F(AutostartWrite, FirstStartIsToldByItsOwnKeyNotByTheSettingsFile)
{
    // A settings file made before the pet's first start (by the idle mode
    // dialog, say): the entry is still written, and the key then set.
    dir.write("pimbo.INI", "[pimbo1]\nscsav=0\n");
    EXPECT_FALSE(loginEntryAtStart(dir / "pimbo.INI", dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), autostartEntry(dir / "bin" / "pimboload"));
    // Makes the next IniFile read what is on disk instead of what this process still has cached.
    pm::IniFile::clearCache();
    EXPECT_EQ(pm::IniFile(dir / "pimbo.INI").find("Pocketmin", "loginentry"), "1");
    EXPECT_EQ(pm::IniFile(dir / "pimbo.INI").find("pimbo1", "scsav"), "0");

    // Deleted by the user: later starts leave it deleted.
    fs::remove(dir / "autostart" / "pimboload.desktop");
    EXPECT_FALSE(loginEntryAtStart(dir / "pimbo.INI", dir / "autostart", dir / "bin"));
    EXPECT_FALSE(fs::exists(dir / "autostart" / "pimboload.desktop"));
    // Asking for a mode puts it back.
    EXPECT_FALSE(addLauncherToLogin(dir / "autostart", dir / "bin"));
    // addLauncherToLogin isn't given the settings file, so the loginentry key can't hold it back.
    EXPECT_TRUE(fs::exists(dir / "autostart" / "pimboload.desktop"));
}

TEST_F(AutostartWrite, WithoutALauncherBesideThePetTheFirstStartIsStillToCome)
{
    EXPECT_FALSE(loginEntryAtStart(dir / "pimbo.INI", dir / "autostart", dir / "elsewhere"));
    EXPECT_FALSE(fs::exists(dir / "autostart"));
    pm::IniFile::clearCache();
    // The key stays unset when no launcher was found, so a later start that finds one still counts
    // as the first.
    EXPECT_FALSE(pm::IniFile(dir / "pimbo.INI").find("Pocketmin", "loginentry"));
}

TEST_F(AutostartWrite, AnInstalledPetReplacesABuildTreesEntryAndNoOther)
{
    // With the key already set this is not a first start, so the rewrite below can only come from
    // the build tree's mark.
    dir.write("pimbo.INI", "[Pocketmin]\nloginentry=1\n");
    const std::string buildTrees = autostartEntry("/src/pocketmin/build/bin/pimboload", true);
    EXPECT_NE(buildTrees.find(std::string("\n") + buildTreeMark + "\n"), std::string::npos);
    fs::create_directories(dir / "autostart");
    dir.write("autostart/pimboload.desktop", buildTrees);
    EXPECT_FALSE(loginEntryAtStart(dir / "pimbo.INI", dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), autostartEntry(dir / "bin" / "pimboload"));

    // This entry also names another launcher than dir / "bin" but carries no mark, so it must
    // survive to the byte.
    const std::string users = autostartEntry("/opt/elsewhere/pimboload") + "X-Mine=1\n";
    dir.write("autostart/pimboload.desktop", users);
    EXPECT_FALSE(loginEntryAtStart(dir / "pimbo.INI", dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), users);
}

TEST(Autostart, TellsTheBuildTreesProgramsFromInstalledOnes)
{
    EXPECT_TRUE(isBuildTree(pm::programDir())) << pm::programDir();  // the tests run from the build tree
    TempDir elsewhere;
    EXPECT_FALSE(isBuildTree(elsewhere.path()));
    EXPECT_EQ(launcherForLogin(elsewhere.path()), elsewhere.path() / "pimboload");
}

TEST(Autostart, FolderFollowsXdgConfigHome)
{
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // setenv may invalidate the pointer from getenv, so the text is copied first; savedXdg later
    // only tells whether the variable was set.
    const std::string keep = savedXdg ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-example", 1);
    EXPECT_EQ(autostartDir(), fs::path("/tmp/xdg-example/autostart"));
    // A relative value is passed over, and the folder falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(autostartDir(), fs::path(std::getenv("HOME")) / ".config" / "autostart");
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
