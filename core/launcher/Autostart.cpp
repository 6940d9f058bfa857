#include "launcher/Autostart.h"

#include <cstdlib>
#include <fstream>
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

} // namespace

std::filesystem::path autostartDir()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "autostart";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".config" / "autostart";
    return std::filesystem::current_path() / ".config" / "autostart";
}

std::string autostartEntry(const std::filesystem::path& launcher)
{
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
           "\n"
           "[Desktop Action idle-settings]\n"
           "Name=Idle mode settings\n"
           "Exec=" + exec + " --settings\n";
}

std::optional<std::string> addLauncherToLogin(const std::filesystem::path& folder,
                                              const std::filesystem::path& programs)
{
    const char* ownSettings = std::getenv("POCKETMIN_CONFIG_DIR");
    if (ownSettings && *ownSettings)
        return std::nullopt;
    std::error_code error;
    const auto launcher = programs / launcherProgramName;
    const auto entry = folder / autostartFileName;
    if (!std::filesystem::exists(launcher, error) || std::filesystem::exists(entry, error))
        return std::nullopt;
    std::filesystem::create_directories(folder, error);
    // Written beside the entry and renamed, so the desktop never reads half of it.
    const auto partial = folder / (std::string(".") + autostartFileName + ".new");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << autostartEntry(launcher);
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, error);
            return "cannot write " + entry.string();
        }
    }
    std::filesystem::rename(partial, entry, error);
    if (error) {
        const std::string why = error.message();
        std::filesystem::remove(partial, error);
        return "cannot write " + entry.string() + ": " + why;
    }
    return std::nullopt;
}

} // namespace pm::launcher
