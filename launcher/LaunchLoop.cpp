#include "LaunchLoop.h"

#include "launcher/Autostart.h"
#include "launcher/Modes.h"
#include "system/FileLock.h"
#include "presence/Presence.h"
#include "settings/Backups.h"
#include "settings/Schema.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace pm {

using launcher::Reason;

namespace {

// Whether the process lives; a zombie has ended.
bool processLives(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

LaunchLoop::LaunchLoop(Places places, bool loginBehind)
    : places_(std::move(places)), plan_(loginBehind),
      notice_(QString::fromStdString((places_.programs / launcher::launcherProgramName).string()))
{
    random_.randomize(clockSeed(clock_.now()));
    steady_.start();
    timer_.setSingleShot(true);
    // Precise, so that the wake-up for an hour comes just after it, not up to
    // three seconds before it and then once more.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LaunchLoop::decideNow);
    connect(&fullScreen_, &FullScreenWatch::changed, this, [this](bool fullScreen) {
        if (!fullScreen)
            timer_.start(0);
    });
    startTimer_.setInterval(startCheckMs);
    connect(&startTimer_, &QTimer::timeout, this, &LaunchLoop::checkStart);
    connect(&session_, &SessionWatch::ended, this, [this](const QString& why) { end(why.toStdString()); });
}

void LaunchLoop::begin()
{
    if (!session_.watched().isEmpty())
        say("The launcher ends with its session: it watches " + session_.watched().join(QStringLiteral(", ")).toStdString()
            + ".");
    timer_.start(0);
}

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

void LaunchLoop::end(const std::string& why)
{
    say(why + ": the launcher ends.");
    timer_.stop();
    startTimer_.stop();
    // A pet started a moment ago on a session that is over will not come up.
    if (pending_ && pending_->loaderWritten && !FileLock::isHeld(places_.petLock))
        writeSettings({settings::change(settings::loader, false)});
    pending_.reset();
    QCoreApplication::exit(0);
}

// The lock a pet holds for its whole run is what says one is up ("running" in
// the file says only what the last pet to load or save wrote). A pet just
// started and not yet up counts as up, so that it is not joined by a second.
bool LaunchLoop::petRunning() const
{
    return pending_ || FileLock::isHeld(places_.petLock);
}

void LaunchLoop::decideNow()
{
    session_.check();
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
    const launcher::Decision decision = plan_.decide({modes, now, idleMs, petRunning(), courtesy}, random_);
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
    // A start still being watched is seen through first.
    if (decision.stop && !pending_) {
        end("Every appearance mode is unticked");
        return;
    }
    timer_.start(static_cast<int>(decision.sleepMs));
}

// One save of the settings file. A refusal is said once for each problem, and
// for a while after one no save is tried at all.
bool LaunchLoop::writeSettings(const std::vector<IniFile::Change>& changes)
{
    if (!refused_.mayTry(steady_.elapsed()))
        return false;
    // A damaged or cut file is the pet's to ask about, never ours to write.
    if (backups::inspectSettings(places_.settingsFile) != backups::Condition::Good)
        return false;
    try {
        IniFile(places_.settingsFile).writeAll(changes);
    } catch (const SettingsError& refused) {
        if (refused_.refused(refused.what(), steady_.elapsed()))
            say(std::string("The settings file cannot be written: ") + refused.what()
                + ". The launcher tries again every 15 minutes.");
        return false;
    }
    if (refused_.succeeded())
        say("The settings file can be written again.");
    return true;
}

// "loader" and any new parliamentary moment go into the file in one save right
// before the pet starts; an idle start goes the screen saver's way, through
// pimdoze. The programs are the ones installed beside the launcher, started
// with no arguments and no shell; the pet learns why from its environment.
void LaunchLoop::start(Reason reason, const std::optional<launcher::Moment>& parlday)
{
    const auto pet = places_.programs / "pimbopet";
    const auto program = reason == Reason::Idle ? places_.programs / "pimdoze" : pet;
    std::error_code error;
    for (const auto& needed : {pet, program}) {
        if (!std::filesystem::exists(needed, error)) {
            const std::string why = "Cannot start Pimbo for " + std::string(launcher::describe(reason))
                + ": there is no " + needed.string() + ".";
            say(why);
            notice_.tell(why);
            if (parlday)
                keepParlday(*parlday);
            return;
        }
    }

    // Nothing is written into a damaged or cut file: the pet is started as it
    // is, takes his lock, and asks the user what to do with it.
    const backups::Condition condition = backups::inspectSettings(places_.settingsFile);
    const bool writable = condition == backups::Condition::Good;
    if (!writable && condition != backups::Condition::Missing)
        say("The settings file is " + std::string(backups::isIncomplete(condition) ? "incomplete" : "damaged")
            + " (" + backups::describe(condition) + "): nothing is written into it, and Pimbo, "
            "started without \"loader\", asks what to do with it.");
    std::vector<IniFile::Change> changes{settings::change(settings::loader, true)};
    if (parlday)
        changes.push_back(settings::change(settings::parlday, launcher::formatMoment(*parlday)));
    if (writable && !writeSettings(changes)) {
        // Without "loader" the pet would not know to leave again: better none.
        const std::string why = "Pimbo was not started for " + std::string(launcher::describe(reason))
            + ": the settings file " + places_.settingsFile.string() + " cannot be written.";
        say(why);
        notice_.tell(why);
        return;
    }
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(launcher::startedByVariable),
                       QString::fromLatin1(launcher::startedByValue(reason)));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        say("Cannot start " + program.string() + " for " + launcher::describe(reason) + ".");
        if (writable)
            writeSettings({settings::change(settings::loader, false)});
        return;
    }
    say(std::string("Started Pimbo for ") + launcher::describe(reason) + ".");
    pending_ = PendingStart{reason, reason == Reason::Idle ? 0 : pid, writable, {}};
    pending_->since.start();
    startTimer_.start();
}

// A pet that is up holds its lock, and has read "loader" and put it back to 0.
// One that ended first, or is not up after the grace, failed: "loader" goes
// back to 0 (the save runs under the settings file's lock) so that no later
// pet reads it as the launcher's.
void LaunchLoop::checkStart()
{
    if (!pending_)
        return;
    const bool loaderRead = pending_->loaderWritten
        && !settings::read(IniFile(places_.settingsFile), settings::loader);
    if (FileLock::isHeld(places_.petLock) || loaderRead) {
        pending_.reset();
        startTimer_.stop();
        return;
    }
    const bool ended = pending_->pid > 0 && !processLives(pending_->pid);
    if (!ended && pending_->since.elapsed() < startGraceMs)
        return;
    const Reason reason = pending_->reason;
    const bool wroteLoader = pending_->loaderWritten;
    pending_.reset();
    startTimer_.stop();
    std::string why = ended ? "pimbopet ended before it came up" : "no pet came up within 10 seconds";
    if (session_.displayGone())
        why += " (the X display is gone)";
    if (!wroteLoader) {
        say("The start of Pimbo for " + std::string(launcher::describe(reason)) + " failed: " + why + ".");
        return;
    }
    const bool reset = writeSettings({settings::change(settings::loader, false)});
    say("The start of Pimbo for " + std::string(launcher::describe(reason)) + " failed: " + why
        + (reset ? "; \"loader\" is back to 0." : "; \"loader\" could not be put back to 0."));
    if (!session_.displayGone())
        notice_.tell("Pimbo did not come for " + std::string(launcher::describe(reason)) + ": " + why + ".");
}

void LaunchLoop::keepParlday(const launcher::Moment& parlday)
{
    writeSettings({settings::change(settings::parlday, launcher::formatMoment(parlday))});
}

} // namespace pm
