#include "system/Paths.h"

#include "settings/IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace pm {

namespace {

std::filesystem::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Copies from into a new file `to`, created as any program creates a file:
// read and write for all, less the user's umask. False, and no promise about
// `to`, when anything fails.
bool copyAsNewFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool copied = out >= 0;
    char buffer[65536];
    while (copied) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            copied = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ::close(in);
    if (out >= 0)
        copied = ::fsync(out) == 0 && ::close(out) == 0 && copied;
    return copied;
}

} // namespace

std::filesystem::path configDir()
{
    if (auto dir = fromEnvironment("POCKETMIN_CONFIG_DIR"); !dir.empty())
        return dir;
    if (auto xdg = fromEnvironment("XDG_CONFIG_HOME"); !xdg.empty() && xdg.is_absolute())
        return xdg / "pocketmin";
    if (auto home = fromEnvironment("HOME"); !home.empty())
        return home / ".config" / "pocketmin";
    return std::filesystem::current_path() / ".pocketmin";
}

std::filesystem::path programDir()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path dataDir()
{
    if (auto dir = fromEnvironment("POCKETMIN_DATA_DIR"); !dir.empty())
        return dir;
    return (programDir() / ".." / "share" / "pocketmin").lexically_normal();
}

std::filesystem::path prepareSettingsFile(const std::filesystem::path& configFolder,
                                          const std::filesystem::path& dataFolder)
{
    std::error_code error;
    std::filesystem::create_directories(configFolder, error);
    const auto settings = configFolder / settingsFileName;
    const auto templ = dataFolder / settingsFileName;
    if (std::filesystem::exists(settings, error) || !std::filesystem::exists(templ, error))
        return settings;
    // A settings path that is a symbolic link to a file not there yet (dotfiles
    // kept elsewhere) keeps its link: the copy goes to the link's target.
    std::filesystem::path target;
    try {
        target = IniFile::fileBehindLinks(settings);
    } catch (const SettingsError&) {
        return settings;  // a loop of links: the first write reports it
    }
    // Copy beside the target, then rename, so a half copy never counts as a
    // settings file.
    const auto partial = target.parent_path() / ("." + target.filename().string() + ".new");
    std::filesystem::remove(partial, error);
    bool placed = copyAsNewFile(templ, partial);
    if (placed) {
        std::filesystem::rename(partial, target, error);
        placed = !error;
    }
    if (!placed)
        std::filesystem::remove(partial, error);
    return settings;
}

} // namespace pm
