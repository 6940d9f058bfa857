/*
 * Writes and looks after the desktop entry that starts the launcher at login. loginEntryAtStart()
 * first replaces an entry marked as coming from a build tree, then lets addLauncherToLogin() make
 * one where none exists, and notes success in the settings file. Once noted, a deleted entry is
 * not put back. Functions that can fail return a message, and nullopt both for success and for
 * nothing to do.
 */
#include "launcher/Autostart.h"

#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace pm::launcher {

namespace {

// A string value of a desktop entry: backslashes and control characters escaped.
std::string entryString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line: a path with a reserved character is quoted,
// with ", `, $ and \ escaped inside the quotes; % is doubled so it never reads
// as a field code. The whole line is then a string value, so its backslashes
// are escaped once more.
std::string execArgument(const std::string& arg)
{
    // The percent sign is not reserved, so /opt/50% becomes /opt/50%% without quotes. /opt/$x is
    // quoted as "/opt/\$x", and entryString() then makes it "/opt/\\$x" in the file. An empty
    // argument is quoted too, or it would vanish from the line.
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string doubled;
    for (char c : arg) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    if (doubled.find_first_of(reserved) == std::string::npos && !doubled.empty())
        return doubled;
    std::string quoted = "\"";
    for (char c : doubled) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return entryString(quoted + "\"");
}

// A variable that is set but empty counts as not set. With a settings folder of its own, the
// program leaves the login entry alone.
bool privateSettingsFolder()
{
    const char* ownSettings = std::getenv("POCKETMIN_CONFIG_DIR");
    return ownSettings && *ownSettings;
}

// Compares the files themselves, so two paths that meet through a link are the same. An error,
// such as a missing file, gives false.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Written beside the entry and renamed, so the desktop never reads half of it.
std::optional<std::string> writeEntry(const std::filesystem::path& folder, const std::string& text)
{
    std::error_code error;
    const auto entry = folder / autostartFileName;
    // The error is not looked at here: without the folder, opening the partial file fails and is
    // reported below.
    std::filesystem::create_directories(folder, error);
    const auto partial = folder / (std::string(".") + autostartFileName + ".new");
    {
        // The block closes the stream before the rename. Flushing first brings a full disk to
        // light while the old entry is still in place.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, error);
            return "cannot write " + entry.string();
        }
    }
    std::filesystem::rename(partial, entry, error);
    if (error) {
        // Copied first, because remove() overwrites the same error object.
        const std::string why = error.message();
        std::filesystem::remove(partial, error);
        return "cannot write " + entry.string() + ": " + why;
    }
    return std::nullopt;
}

// The mark must be a whole line by itself. An entry that cannot be opened yields no lines and
// counts as unmarked.
bool markedAsBuildTree(const std::filesystem::path& entry)
{
    std::ifstream in(entry, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line == buildTreeMark)
            return true;
    return false;
}

} // namespace

bool isBuildTree(const std::filesystem::path& programs)
{
#ifdef POCKETMIN_BUILD_PROGRAMS
    return sameFile(programs, POCKETMIN_BUILD_PROGRAMS);
#else
    (void)programs;
    return false;
#endif
}

// From a build tree an installed launcher is preferred, the first one in PATH order that is not
// this tree's own; otherwise the one beside the programs is returned, whether or not it exists.
std::filesystem::path launcherForLogin(const std::filesystem::path& programs)
{
    const auto own = programs / launcherProgramName;
    if (!isBuildTree(programs))
        return own;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Empty and relative PATH items depend on the current folder, which will be another one at
        // login.
        if (folder.empty() || !std::filesystem::path(folder).is_absolute())
            continue;
        const auto installed = std::filesystem::path(folder) / launcherProgramName;
        std::error_code error;
        if (std::filesystem::is_regular_file(installed, error) && !sameFile(installed, own))
            return installed;
    }
    return own;
}

std::filesystem::path autostartDir()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask, and HOME is tried
    // next.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "autostart";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".config" / "autostart";
    return std::filesystem::current_path() / ".config" / "autostart";
}

std::string autostartEntry(const std::filesystem::path& launcher, bool buildTree)
{
    // Exec is a command line and needs quoting; TryExec further down is a plain path, so it gets
    // the string escapes alone.
    const std::string exec = execArgument(launcher.string());
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pocketmin launcher\n"
           "Comment=Brings Pimbo Ploxby onto the desktop at login, on the hour, on his "
           "parliamentary day or when the desktop is idle, as chosen in his help window\n"
           "Exec=" + exec + "\n"
           "TryExec=" + entryString(launcher.string()) + "\n"
           "Icon=org.example.Pocketmin\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Actions=idle-settings;\n"
           + (buildTree ? std::string(buildTreeMark) + "\n" : std::string())
           + "\n"
           "[Desktop Action idle-settings]\n"
           "Name=Idle mode settings\n"
           "Exec=" + exec + " --settings\n";
}

std::optional<std::string> addLauncherToLogin(const std::filesystem::path& folder,
                                              const std::filesystem::path& programs)
{
    if (privateSettingsFolder())
        return std::nullopt;
    std::error_code error;
    const auto launcher = launcherForLogin(programs);
    // An existing entry is left as it is, including one the user has changed.
    if (!std::filesystem::exists(launcher, error) || std::filesystem::exists(folder / autostartFileName, error))
        return std::nullopt;
    // The mark goes in when the launcher chosen is the build tree's own; an installed one found
    // through PATH gets an unmarked entry.
    return writeEntry(folder, autostartEntry(launcher, launcher.parent_path() == programs && isBuildTree(programs)));
}

std::optional<std::string> loginEntryAtStart(const std::filesystem::path& settingsFile,
                                             const std::filesystem::path& folder,
                                             const std::filesystem::path& programs)
{
    if (privateSettingsFolder())
        return std::nullopt;
    std::error_code error;
    const auto entry = folder / autostartFileName;
    const auto installed = programs / launcherProgramName;
    // Comes before the settings are read, so an entry pointing into a build tree is replaced even
    // when loginentry was noted long ago.
    if (!isBuildTree(programs) && std::filesystem::exists(installed, error) && markedAsBuildTree(entry)) {
        if (auto failed = writeEntry(folder, autostartEntry(installed)))
            return failed;
    }

    IniFile ini(settingsFile);
    if (settings::read(ini, settings::loginentry))
        return std::nullopt;
    if (auto failed = addLauncherToLogin(folder, programs))
        return failed;
    // addLauncherToLogin() also returns nullopt when it wrote nothing, so the entry itself shows
    // whether there is anything to note.
    if (!std::filesystem::exists(entry, error))
        return std::nullopt;  // no launcher beside the pet: the next start tries again
    try {
        ini.write({settings::change(settings::loginentry, true)});
    } catch (const SettingsError& refused) {
        return std::string("cannot note the login entry in the settings file: ") + refused.what();
    }
    return std::nullopt;
}

} // namespace pm::launcher
