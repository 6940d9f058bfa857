/*
 * Works out where settings and installed data live, and seeds a user's settings file from the
 * installed template. Environment overrides win over derived locations, and an empty variable
 * counts as unset. The data folder falls back to a path relative to the running executable, so an
 * installed tree can be moved as a whole.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <system_error>

namespace pm {

namespace {

std::filesystem::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path configDir()
{
    if (auto dir = fromEnvironment("POCKETMIN_CONFIG_DIR"); !dir.empty())
        return dir;
    // A relative XDG_CONFIG_HOME is ignored and the search goes on to HOME, whereas the program's
    // own override above is taken even when relative.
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
    // With the program in /opt/pm/bin this gives /opt/pm/share/pocketmin; the ".." is resolved on
    // the text alone, without looking at the disk.
    return (programDir() / ".." / "share" / "pocketmin").lexically_normal();
}

std::filesystem::path prepareSettingsFile(const std::filesystem::path& configFolder,
                                          const std::filesystem::path& dataFolder)
{
    std::error_code error;
    std::filesystem::create_directories(configFolder, error);
    const auto settings = configFolder / settingsFileName;
    const auto templ = dataFolder / settingsFileName;
    // An existing settings file is never replaced. Without a template nothing is created, and the
    // returned path may name no file.
    if (!std::filesystem::exists(settings, error) && std::filesystem::exists(templ, error)) {
        // Copy beside the target, then rename, so a half copy never counts as a
        // settings file.
        const auto partial = configFolder / (std::string(".") + settingsFileName + ".new");
        if (std::filesystem::copy_file(templ, partial,
                                       std::filesystem::copy_options::overwrite_existing, error)) {
            // The copy takes over the template's mode, so a read-only template would leave
            // settings the owner cannot write.
            std::filesystem::permissions(partial,
                                         std::filesystem::perms::owner_read
                                             | std::filesystem::perms::owner_write
                                             | std::filesystem::perms::group_read
                                             | std::filesystem::perms::others_read,
                                         error);
            std::filesystem::rename(partial, settings, error);
        }
        if (error)
            std::filesystem::remove(partial, error);
    }
    return settings;
}

} // namespace pm
