#include "launcher/Modes.h"

#include "settings/IniFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pm::launcher {

namespace {

// An integer key, with a note when the file holds something that is no number
// (the default then applies, as it does for the pet).
int32_t readNumber(const IniFile& ini, const char* key, int32_t fallback, bool matters,
                   const char* consequence, std::vector<std::string>& notes)
{
    const auto raw = ini.find(modesSection, key);
    if (!raw)
        return fallback;
    if (const auto value = IniFile::parseInteger(*raw))
        return *value;
    if (matters)
        notes.push_back(std::string("\"") + key + "\" holds \"" + *raw + "\", which is no number: "
                        + consequence + ".");
    return fallback;
}

} // namespace

Modes readModes(const std::filesystem::path& settingsFile)
{
    Modes modes;
    const int fd = ::open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            modes.notes.push_back("There is no settings file at " + settingsFile.string()
                                  + ": the defaults apply, Pimbo comes up at login.");
        else
            modes.notes.push_back("The settings file " + settingsFile.string() + " cannot be read ("
                                  + std::strerror(error) + "): the defaults apply.");
    } else {
        ::close(fd);
    }

    const IniFile ini(settingsFile);
    modes.startup = ini.ReadBool(modesSection, "startup", true);
    modes.scsav = ini.ReadBool(modesSection, "scsav", false);
    modes.newsb = ini.ReadBool(modesSection, "newsb", false);
    modes.parl = ini.ReadBool(modesSection, "parl", false);

    modes.savtim = readNumber(ini, "savtim", 5, modes.scsav, "idle mode waits 5 minutes", modes.notes);
    if (modes.scsav && (modes.savtim < shortestIdleMinutes || modes.savtim > longestIdleMinutes)) {
        const int32_t mended = modes.savtim < shortestIdleMinutes ? shortestIdleMinutes : longestIdleMinutes;
        modes.notes.push_back("\"savtim\" is " + std::to_string(modes.savtim) + ", outside "
                              + std::to_string(shortestIdleMinutes) + " to "
                              + std::to_string(longestIdleMinutes) + " minutes: idle mode waits "
                              + std::to_string(mended) + (mended == 1 ? " minute." : " minutes."));
        modes.savtim = mended;
    }

    modes.randays = readNumber(ini, "randays", 1, modes.parl,
                               "the parliamentary day is drawn within 1 day", modes.notes);
    if (modes.parl && modes.randays > longestRandays) {
        modes.notes.push_back("\"randays\" is " + std::to_string(modes.randays) + ", more than "
                              + std::to_string(longestRandays)
                              + " days: the parliamentary day is drawn within "
                              + std::to_string(longestRandays) + " days.");
        modes.randays = longestRandays;
    }

    if (const auto raw = ini.find(modesSection, parldayKey)) {
        modes.parlday = parseMoment(*raw);
        if (!modes.parlday && modes.parl)
            modes.notes.push_back(std::string("\"") + parldayKey + "\" holds \"" + *raw
                                  + "\", which is no date and time: a new parliamentary day is drawn.");
    }
    return modes;
}

} // namespace pm::launcher
