/*
 * Turns the settings file into the Modes a decision goes by, mending numbers the launcher cannot
 * use. The file is opened once just to word a note when that fails, then read by path through
 * IniFile. Values are then copied key by key, and a bad one is explained in notes if its mode is
 * on.
 */
#include "launcher/Modes.h"

#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pm::launcher {

namespace {

// A note when an integer key that matters holds something that is no number
// (the default then applies, as it does for the pet).
void noteUnreadable(const IniFile& ini, const settings::Number& key, bool matters, const char* consequence,
                    std::vector<std::string>& notes)
{
    // An unreadable number of a mode that is off changes nothing, so it goes unmentioned.
    if (!matters)
        return;
    if (const auto raw = settings::unreadableNumber(ini, key))
        notes.push_back("\"" + std::string(key.name) + "\" holds \"" + *raw + "\", which is no number: "
                        + consequence + ".");
}

} // namespace

Modes readModes(const std::filesystem::path& settingsFile)
{
    Modes modes;
    // The descriptor is never read from: opening it yields the errno that tells a missing file
    // from an unreadable one.
    const int fd = ::open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, since the string work below may overwrite errno.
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
    const settings::AppearanceModes held = settings::readModes(ini);
    modes.startup = held.startup;
    modes.scsav = held.scsav;
    modes.newsb = held.newsb;
    modes.parl = held.parl;

    modes.savtim = held.savtim;
    noteUnreadable(ini, settings::savtim, modes.scsav, "idle mode waits 5 minutes", modes.notes);
    // With scsav off, a savtim out of range is passed on as it stands; LaunchPlan::decide reads it
    // only under scsav.
    if (modes.scsav && !settings::inRange(settings::savtim, modes.savtim)) {
        const int32_t mended = settings::clamp(settings::savtim, modes.savtim);
        modes.notes.push_back("\"" + std::string(settings::savtim.name) + "\" is " + std::to_string(modes.savtim)
                              + ", outside "
                              + std::to_string(shortestIdleMinutes) + " to "
                              + std::to_string(longestIdleMinutes) + " minutes: idle mode waits "
                              + std::to_string(mended) + (mended == 1 ? " minute." : " minutes."));
        modes.savtim = mended;
    }

    modes.randays = held.randays;
    noteUnreadable(ini, settings::randays, modes.parl, "the parliamentary day is drawn within 1 day",
                   modes.notes);
    // Only the upper end is cut here: 0 or a negative number passes, and LaunchPlan::decide raises
    // it to a span of 1.
    if (modes.parl && modes.randays > longestRandays) {
        modes.notes.push_back("\"" + std::string(settings::randays.name) + "\" is "
                              + std::to_string(modes.randays) + ", more than "
                              + std::to_string(longestRandays)
                              + " days: the parliamentary day is drawn within "
                              + std::to_string(longestRandays) + " days.");
        modes.randays = longestRandays;
    }

    // Parsed even with parl off, but noted only with it on. Text that does not parse leaves
    // parlday empty, and decide then falls back on the moment it drew last, or draws one.
    if (const auto raw = settings::raw(ini, settings::parlday)) {
        modes.parlday = parseMoment(*raw);
        if (!modes.parlday && modes.parl)
            modes.notes.push_back("\"" + std::string(settings::parlday.name) + "\" holds \"" + *raw
                                  + "\", which is no date and time: a new parliamentary day is drawn.");
    }
    return modes;
}

} // namespace pm::launcher
