#include "LaunchLoop.h"

#include "launcher/Modes.h"
#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "presence/Presence.h"

#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace pm {

using launcher::Reason;

LaunchLoop::LaunchLoop(Places places) : places_(std::move(places))
{
    random_.randomize(clockSeed(clock_.now()));
    timer_.setSingleShot(true);
    // Precise, so that the wake-up for an hour comes just after it, not up to
    // three seconds before it and then once more.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LaunchLoop::decideNow);
    connect(&fullScreen_, &FullScreenWatch::changed, this, [this](bool fullScreen) {
        if (!fullScreen)
            timer_.start(0);
    });
}

void LaunchLoop::begin() { timer_.start(0); }

void LaunchLoop::say(const std::string& line) const
{
    std::fprintf(stderr, "pimboload: %s\n", line.c_str());
    std::fflush(stderr);
}

// A note is said when it first appears, and again only after it went away.
void LaunchLoop::sayNew(const std::vector<std::string>& notes)
{
    for (const auto& note : notes)
        if (std::find(lastNotes_.begin(), lastNotes_.end(), note) == lastNotes_.end())
            say(note);
    lastNotes_ = notes;
}

// "running" says a pet may be up; the lock it holds for its whole run says
// whether one really is (a crashed pet leaves "running" set but lets the lock go).
bool LaunchLoop::petRunning() const
{
    const IniFile ini(places_.settingsFile);
    return ini.ReadBool(launcher::modesSection, "running", false) && FileLock::isHeld(places_.petLock);
}

void LaunchLoop::decideNow()
{
    launcher::Modes modes = launcher::readModes(places_.settingsFile);
    std::vector<std::string> notes = modes.notes;

    std::optional<int64_t> idleMs;
    if (modes.scsav) {
        idleMs = idle_.read();
        if (!idleMs)
            notes.push_back("Idle mode is on, but this desktop tells no idle time (no "
                            "org.freedesktop.ScreenSaver or org.gnome.Mutter.IdleMonitor on the "
                            "session bus, no X display with the screen-saver extension): Pimbo "
                            "cannot come up when it is idle.");
        else
            notes.push_back("Idle time comes from " + idle_.source() + ".");
    }
    const presence::Settings manners = presence::readSettings(places_.settingsFile);
    notes.insert(notes.end(), manners.notes.begin(), manners.notes.end());
    sayNew(notes);

    const DateTime now = clock_.now();
    const launcher::Courtesy courtesy{presence::isQuiet(manners, now),
                                      presence::startWaits(manners, fullScreen_.active())};
    const launcher::Decision decision = plan_.decide(modes, now, idleMs, petRunning(), random_, courtesy);
    if (decision.start != Reason::None)
        start(decision.start, decision.newParlday);
    else if (decision.newParlday)
        keepParlday(*decision.newParlday);
    // A start held back is said once, not at every look while it waits.
    std::string held;
    if (decision.holdFor == launcher::Hold::Quiet)
        held = std::string("Pimbo is quiet; nothing started for ") + launcher::describe(decision.held) + ".";
    else if (decision.holdFor == launcher::Hold::FullScreen)
        held = std::string("A full-screen window is active; ") + launcher::describe(decision.held)
            + " waits until it leaves full screen.";
    if (!held.empty() && held != lastHeld_)
        say(held);
    lastHeld_ = held;
    if (decision.skipped != Reason::None)
        say(std::string("Pimbo is up already; nothing started for ") + launcher::describe(decision.skipped)
            + ".");
    timer_.start(static_cast<int>(decision.sleepMs));
}

// "loader" and any new parliamentary moment go into the file in one save right
// before the pet starts; an idle start goes the screen saver's way, through
// pimdoze. The programs are the ones installed beside the launcher, started
// with no arguments and no shell.
void LaunchLoop::start(Reason reason, const std::optional<launcher::Moment>& parlday)
{
    const auto pet = places_.programs / "pimbopet";
    const auto program = reason == Reason::Idle ? places_.programs / "pimdoze" : pet;
    std::error_code error;
    for (const auto& needed : {pet, program}) {
        if (!std::filesystem::exists(needed, error)) {
            say("Cannot start Pimbo for " + std::string(launcher::describe(reason)) + ": there is no "
                + needed.string() + ".");
            if (parlday)
                keepParlday(*parlday);
            return;
        }
    }

    IniFile ini(places_.settingsFile);
    std::vector<IniFile::Change> changes{{launcher::modesSection, "loader", "1"}};
    if (parlday)
        changes.push_back({launcher::modesSection, launcher::parldayKey, launcher::formatMoment(*parlday)});
    try {
        ini.writeAll(changes);
    } catch (const SettingsError& refused) {
        // Without "loader" the pet would not know to leave again: better none.
        say("Cannot start Pimbo for " + std::string(launcher::describe(reason)) + ": " + refused.what());
        return;
    }
    if (!QProcess::startDetached(QString::fromStdString(program.string()), {})) {
        say("Cannot start " + program.string() + " for " + launcher::describe(reason) + ".");
        try {
            ini.write({{launcher::modesSection, "loader", "0"}});
        } catch (const SettingsError&) {
        }
        return;
    }
    say(std::string("Started Pimbo for ") + launcher::describe(reason) + ".");
}

void LaunchLoop::keepParlday(const launcher::Moment& parlday)
{
    try {
        IniFile(places_.settingsFile)
            .write({{launcher::modesSection, launcher::parldayKey, launcher::formatMoment(parlday)}});
    } catch (const SettingsError& refused) {
        say(std::string("Cannot keep the parliamentary day: ") + refused.what());
    }
}

} // namespace pm
