// pimdoze and pimboload as programs, run from a temporary install folder in
// which a stand-in pet records how it was started. No display and no session
// bus are given to them, except where a test starts an X server or a bus of
// its own to take away again.
#include "launcher/Autostart.h"
#include "launcher/Moment.h"
#include "system/FileLock.h"
#include "settings/IniFile.h"
#include "presence/Presence.h"
#include "support/Fakes.h"
#include "Servers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using pm::test::startServer;
using pm::test::startXvfb;
using pm::test::TempDir;
namespace fs = std::filesystem;

QString qs(const fs::path& path) { return QString::fromStdString(path.string()); }

struct Install {
    explicit Install(bool withPet = true)
    {
        for (const char* folder : {"bin", "config", "share", "home"})
            fs::create_directories(dir / folder);
        fs::copy_file(POCKETMIN_PIMDOZE, dir / "bin" / "pimdoze");
        fs::copy_file(POCKETMIN_PIMBOLOAD, dir / "bin" / "pimboload");
        if (withPet)
            fs::copy_file(POCKETMIN_STANDIN_PET, dir / "bin" / "pimbopet");
    }

    QProcessEnvironment environment() const
    {
        // Starting from the real environment keeps things such as PATH; what would tie the
        // programs to the user's own desktop or settings is then taken out or pointed into the
        // folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_RUNTIME_DIR has to go along with the bus address, since D-Bus clients can find the
        // session bus through a socket in that folder.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                                 "XDG_CONFIG_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), qs(dir / "home"));
        env.insert(QStringLiteral("POCKETMIN_CONFIG_DIR"), qs(dir / "config"));
        env.insert(QStringLiteral("POCKETMIN_DATA_DIR"), qs(dir / "share"));
        env.insert(QStringLiteral("POCKETMIN_STANDIN_RECORD"), qs(dir / "record"));
        return env;
    }

    // This sets the environment itself, replacing one set earlier on the process. Tests that need
    // an extra variable therefore take environment(), add to it and start the program by hand.
    void start(QProcess& process, const char* program, const QStringList& args = {}) const
    {
        process.setProcessEnvironment(environment());
        process.start(qs(dir / "bin" / program), args);
        // A failed ASSERT returns from this helper only; the test that called it goes on and fails
        // at its own checks.
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

    // One line per pet started, in the order they wrote. A missing file gives an empty list, which
    // is how tests see that no pet was started.
    std::vector<std::string> records() const
    {
        std::ifstream in(dir / "record");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The stand-in pet runs detached: wait for its record, then a little more
    // to see that no second pet follows.
    std::vector<std::string> recordsAfterStart() const
    {
        // If no record comes within 10 seconds the list returned is empty, so the caller's
        // comparison fails instead of the test hanging.
        QElapsedTimer clock;
        clock.start();
        while (records().empty() && clock.elapsed() < 10'000)
            QThread::msleep(20);
        QThread::msleep(300);
        return records();
    }

    TempDir dir;
};

// Reads a running program's standard error until it holds part.
bool waitForError(QProcess& process, std::string& seen, const std::string& part, int ms = 10'000)
{
    // The text read so far is kept in seen between calls, so a test can wait for several messages
    // in turn even if they arrived together or in another order. When the message is expected not
    // to come, the whole of ms is spent waiting.
    QElapsedTimer clock;
    clock.start();
    while (seen.find(part) == std::string::npos && clock.elapsed() < ms) {
        // The short wait lets the loop look at the clock again even when the program prints
        // nothing.
        process.waitForReadyRead(100);
        seen += process.readAllStandardError().toStdString();
    }
    return seen.find(part) != std::string::npos;
}

void stop(QProcess& process)
{
    // On Unix this sends SIGTERM, and the wait that follows lets the process end before its
    // QProcess and the install folder are destroyed.
    process.terminate();
    process.waitForFinished(10'000);
}

// --- pimdoze -----------------------------------------------------------------------------------

TEST(Pimdoze, StartsOnePetWithoutArgumentsWhateverItIsGiven)
{
    const QStringList commandLines[] = {{}, {"/s"}, {"/c:2044"}, {"-p", "42"}, {"--settings"}};
    for (const QStringList& args : commandLines) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Install install;
        QProcess pimdoze;
        install.start(pimdoze, "pimdoze", args);
        ASSERT_TRUE(pimdoze.waitForFinished(10'000));
        EXPECT_EQ(pimdoze.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pimdoze.exitCode(), 0);
        EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=missing unasked=1"});
    }
}

TEST(Pimdoze, PassesOnWhyItWasRunAndThatNobodyAsked)
{
    Install install;
    QProcess pimdoze;
    QProcessEnvironment env = install.environment();
    env.insert(QStringLiteral("POCKETMIN_STARTED_BY"), QStringLiteral("idle"));
    pimdoze.setProcessEnvironment(env);
    pimdoze.start(qs(install.dir / "bin" / "pimdoze"), {QStringLiteral("/s")});
    ASSERT_TRUE(pimdoze.waitForFinished(10'000));
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=missing by=idle unasked=1"});
}

TEST(Pimdoze, EndsSilentlyWhenThePetIsMissing)
{
    // Without the pet there is nothing to run, yet the exit code must be 0 and both outputs empty.
    Install install(false);
    QProcess pimdoze;
    install.start(pimdoze, "pimdoze", {"/s"});
    ASSERT_TRUE(pimdoze.waitForFinished(10'000));
    EXPECT_EQ(pimdoze.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pimdoze.exitCode(), 0);
    EXPECT_TRUE(pimdoze.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(pimdoze.readAllStandardError().isEmpty());
}

TEST(Pimdoze, CarriesTheScreenSaverDescriptionInItsOwnSection)
{
    std::ifstream in(POCKETMIN_PIMDOZE, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string binary = bytes.str();
    // The length is given because a string built from the literal alone would stop before the
    // zero. "SCRNSAVE: p" is 11 characters and the zero is the twelfth, so the match also proves
    // that the description ends after the p.
    EXPECT_NE(binary.find(std::string("SCRNSAVE: p\0", 12)), std::string::npos);
    EXPECT_NE(binary.find(".module_description"), std::string::npos);
}

// --- pimboload ---------------------------------------------------------------------------------

TEST(Pimboload, SetsLoaderInTheFileBeforeItStartsThePetAtLogin)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=1\nloader=0\nrunning=0\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1 by=login"});
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "Started Pimbo for the login.")) << said;

    // A second launcher in the same session steps aside at once.
    QProcess second;
    install.start(second, "pimboload");
    ASSERT_TRUE(second.waitForFinished(10'000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_NE(second.readAllStandardError().toStdString().find("another launcher is running already"),
              std::string::npos);
    EXPECT_EQ(launcher.state(), QProcess::Running);
    stop(launcher);
}

// Quiet (here for the coming hour) holds the login start back; quiet
// settings it cannot read are said once and ignored.
TEST(Pimboload, StartsNoPetWhilePimboIsQuiet)
{
    pm::SystemClock clock;
    const auto until = pm::launcher::formatMoment(pm::presence::anHourFrom(clock.now()));
    {
        Install install;
        install.dir.write("config/pimbo.INI",
                          "[pimbo1]\nhealth=100\nstartup=1\n[Pocketmin]\nquietuntil=" + until + "\n");
        QProcess launcher;
        install.start(launcher, "pimboload");
        std::string said;
        EXPECT_TRUE(waitForError(launcher, said, "Pimbo is quiet; nothing started for the login."))
            << said;
        QThread::msleep(300);
        EXPECT_TRUE(install.records().empty());
        stop(launcher);
    }
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=1\n[Pocketmin]\nquietfrom=tea time\nquietto=07:00\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1 by=login"});
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "the quiet hours \"quietfrom=tea time\"")) << said;
    stop(launcher);
}

TEST(Pimboload, StartsNoSecondPetButReplacesACrashedOne)
{
    struct Case {
        const char* running;
        bool petHoldsLock;
        bool starts;
    };
    // The pet's lock alone says a pet is up: "running" = 0 written by a second
    // pet closed by hand while the first is up changes nothing.
    for (const Case c :
         {Case{"0", false, true}, Case{"1", true, false}, Case{"1", false, true}, Case{"0", true, false}}) {
        SCOPED_TRACE(std::string("running=") + c.running + (c.petHoldsLock ? ", lock held" : ", lock free"));
        Install install;
        install.dir.write("config/pimbo.INI", std::string("[pimbo1]\nhealth=100\nstartup=1\nrunning=") + c.running + "\n");
        std::optional<pm::FileLock> pet;
        if (c.petHoldsLock)
            pet = pm::FileLock::take(install.dir / "config" / "pimbopet.lock", pm::FileLock::Mode::Shared);
        QProcess launcher;
        install.start(launcher, "pimboload");
        std::string said;
        EXPECT_TRUE(waitForError(launcher, said,
                                 c.starts ? "Started Pimbo for the login."
                                          : "Pimbo is up already; nothing started for the login."))
            << said;
        if (!c.starts) {
            EXPECT_TRUE(install.records().empty());
        }
        stop(launcher);
    }
}

TEST(Pimboload, GoesOnCalmlyWithAbsurdSettingsAndNoDesktop)
{
    Install install;
    install.dir.write("config/pimbo.INI",
                      "[pimbo1]\nhealth=100\nstartup=0\nscsav=1\nsavtim=abc\nparl=1\nrandays=2147483647\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "\"savtim\" holds \"abc\", which is no number")) << said;
    EXPECT_TRUE(waitForError(launcher, said, "\"randays\" is 2147483647, more than 3653 days")) << said;
    EXPECT_TRUE(waitForError(launcher, said, "this desktop tells no idle time")) << said;

    // Two seconds on, it is still there, has used next to no processor time
    // (no busy loop), and keeps the parliamentary day it drew.
    QThread::msleep(2000);
    ASSERT_EQ(launcher.state(), QProcess::Running);
    std::ifstream stat("/proc/" + std::to_string(launcher.processId()) + "/stat");
    std::string statLine((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(statLine.substr(statLine.rfind(')') + 2));
    std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
    const long ticks = std::stol(field.at(11)) + std::stol(field.at(12));  // utime + stime
    EXPECT_LT(ticks, 50) << "clock ticks of processor time";
    pm::IniFile::clearCache();
    const auto parlday = pm::IniFile(install.dir / "config" / "pimbo.INI").find("pimbo1", "parlday");
    ASSERT_TRUE(parlday);
    EXPECT_TRUE(pm::launcher::parseMoment(*parlday)) << *parlday;
    EXPECT_TRUE(install.records().empty());
    stop(launcher);
}

TEST(Pimboload, WithoutASettingsFileGoesByTheDefaults)
{
    Install install;
    QProcess launcher;
    install.start(launcher, "pimboload");
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "There is no settings file at")) << said;
    // Nothing is written for a pet that starts from nothing: a file holding
    // only "loader" would hold none of the pet's values, and so be damaged.
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=missing by=login"});
    EXPECT_FALSE(fs::exists(install.dir / "config" / "pimbo.INI"));
    stop(launcher);
}

// A damaged or cut file is the pet's to ask about: the launcher writes nothing
// into it (not even "loader"), starts the pet on it as it is, and, once the
// pet holds his lock, waits for him instead of calling the start failed.
TEST(Pimboload, WritesNothingIntoADamagedFileAndLeavesThePetToAsk)
{
    std::string cut;
    {
        std::ifstream in(std::string(POCKETMIN_BUILD_DATA) + "/pimbo.INI", std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        cut.resize(cut.find("[economic]") + 40);  // in the middle of a line
    }
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"zeros", std::string(4096, '\0')},
        {"only the launcher's key", "[pimbo1]\nloader=1\n"},
        {"cut in the middle of a line", cut},
    };
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        Install install;
        install.dir.write("config/pimbo.INI", text);
        QProcess launcher;
        QProcessEnvironment env = install.environment();
        env.insert(QStringLiteral("POCKETMIN_STANDIN_UP_MS"), QStringLiteral("1500"));
        launcher.setProcessEnvironment(env);
        launcher.start(qs(install.dir / "bin" / "pimboload"));
        ASSERT_EQ(install.recordsAfterStart().size(), 1u);
        EXPECT_EQ(install.records()[0].find("by=login") != std::string::npos, true) << install.records()[0];
        std::string said;
        EXPECT_TRUE(waitForError(launcher, said, "nothing is written into it")) << said;
        EXPECT_FALSE(waitForError(launcher, said, "failed", 2500)) << said;
        EXPECT_EQ(install.dir.read("config/pimbo.INI"), text);
        stop(launcher);
    }
}

std::string loaderInFile(const Install& install)
{
    pm::IniFile::clearCache();
    return pm::IniFile(install.dir / "config" / "pimbo.INI").find("pimbo1", "loader").value_or("missing");
}

// A pet that ends before it takes its lock (one that cannot open its display)
// leaves "loader" set; the launcher puts it back, so that the user's own pet
// started later is not taken for the launcher's.
TEST(Pimboload, PutsLoaderBackWhenThePetDoesNotComeUp)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=1\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said,
                             "The start of Pimbo for the login failed: pimbopet ended before it came up; "
                             "\"loader\" is back to 0."))
        << said;
    EXPECT_EQ(install.records(), std::vector<std::string>{"args=0 loader=1 by=login"});
    EXPECT_EQ(loaderInFile(install), "0");
    EXPECT_EQ(launcher.state(), QProcess::Running);
    stop(launcher);
}

TEST(Pimboload, LeavesAPetThatCameUpAlone)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=1\n");
    QProcess launcher;
    QProcessEnvironment env = install.environment();
    env.insert(QStringLiteral("POCKETMIN_STANDIN_UP_MS"), QStringLiteral("1500"));
    launcher.setProcessEnvironment(env);
    launcher.start(qs(install.dir / "bin" / "pimboload"));
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1 by=login"});
    std::string said;
    EXPECT_FALSE(waitForError(launcher, said, "failed", 2000)) << said;
    EXPECT_EQ(loaderInFile(install), "0");  // the pet read it
    stop(launcher);
}

// A launcher that died (killed, or its machine crashed) holds no lock: the
// next one takes over instead of stepping aside.
TEST(Pimboload, TakesOverFromADeadLauncher)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=0\nnewsb=1\n");
    const auto lock = install.dir / "config" / "pimboload.lock";
    QProcess first;
    install.start(first, "pimboload");
    QElapsedTimer clock;
    clock.start();
    while (!pm::FileLock::isHeld(lock) && clock.elapsed() < 10'000)
        QThread::msleep(20);
    ASSERT_TRUE(pm::FileLock::isHeld(lock));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10'000));

    QProcess second;
    install.start(second, "pimboload");
    std::string said;
    EXPECT_FALSE(waitForError(second, said, "another launcher is running already", 1500)) << said;
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(pm::FileLock::isHeld(lock));
    stop(second);
}

TEST(Pimboload, EndsWhenEveryModeIsUnticked)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=0\nscsav=0\nnewsb=0\nparl=0\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    ASSERT_TRUE(launcher.waitForFinished(10'000));
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_NE(launcher.readAllStandardError().toStdString().find(
                  "Every appearance mode is unticked: the launcher ends."),
              std::string::npos);
    EXPECT_TRUE(install.records().empty());
}

// The launcher the idle mode dialog starts mid-session brings no login pet.
TEST(Pimboload, StartedMidSessionLeavesOutTheLogin)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=1\nscsav=1\n");
    QProcess launcher;
    install.start(launcher, "pimboload", {"--no-login-start"});
    QThread::msleep(1500);
    EXPECT_EQ(launcher.state(), QProcess::Running);
    EXPECT_TRUE(install.records().empty());
    stop(launcher);
}

TEST(Pimboload, SaysOnceThatTheSettingsFileCannotBeWritten)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=0\nparl=1\nrandays=3\n");
    fs::permissions(install.dir / "config" / "pimbo.INI", fs::perms::owner_read | fs::perms::group_read);
    QProcess launcher;
    install.start(launcher, "pimboload");
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "The settings file cannot be written")) << said;
    QThread::msleep(500);
    said += launcher.readAllStandardError().toStdString();
    std::size_t count = 0;
    for (auto at = said.find("cannot be written"); at != std::string::npos; at = said.find("cannot be written", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << said;
    EXPECT_EQ(launcher.state(), QProcess::Running);
    stop(launcher);
}

// --- the end of the session ---------------------------------------------------------------------

// A session bus of the test's own: its address (empty if it did not start),
// or nothing when there is no dbus-daemon.
std::optional<std::string> startSessionBus(QProcess& bus)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return std::nullopt;
    return startServer(bus, daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
}

TEST(PimboloadSession, EndsWhenItsXDisplayGoesAway)
{
    QProcess server;
    const auto display = startXvfb(server);
    if (!display)
        GTEST_SKIP() << "no Xvfb";
    const std::string number = *display;
    ASSERT_FALSE(number.empty());

    Install install;
    // News briefings only: a launcher with no reason of its own to hold the display.
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=0\nnewsb=1\n");
    QProcess launcher;
    QProcessEnvironment env = install.environment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(":" + number));
    launcher.setProcessEnvironment(env);
    launcher.start(qs(install.dir / "bin" / "pimboload"));
    std::string said;
    ASSERT_TRUE(waitForError(launcher, said, "it watches the X display :" + number)) << said;

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    EXPECT_TRUE(waitForError(launcher, said, "the X display :" + number + " went away: the launcher ends."))
        << said;
    ASSERT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(5000));
    EXPECT_EQ(launcher.exitCode(), 0);
}

TEST(PimboloadSession, EndsWhenItsSessionBusGoesAway)
{
    QProcess bus;
    const auto started = startSessionBus(bus);
    if (!started)
        GTEST_SKIP() << "no dbus-daemon";
    const std::string address = *started;
    ASSERT_FALSE(address.empty());

    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nhealth=100\nstartup=0\nnewsb=1\n");
    QProcess launcher;
    QProcessEnvironment env = install.environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(address));
    launcher.setProcessEnvironment(env);
    launcher.start(qs(install.dir / "bin" / "pimboload"));
    std::string said;
    ASSERT_TRUE(waitForError(launcher, said, "it watches the session bus")) << said;

    bus.kill();
    ASSERT_TRUE(bus.waitForFinished(5000));
    EXPECT_TRUE(waitForError(launcher, said, "the session bus went away: the launcher ends.")) << said;
    ASSERT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(5000));
    EXPECT_EQ(launcher.exitCode(), 0);
}

// What keeps the login pet away reaches the user as a notification, once,
// where a notification server runs on the session bus.
TEST(PimboloadSession, TellsTheUserOnceWhyThePetDidNotCome)
{
    QProcess bus;
    const auto started = startSessionBus(bus);
    if (!started)
        GTEST_SKIP() << "no dbus-daemon";
    const std::string address = *started;
    ASSERT_FALSE(address.empty());
    Install install;
    QProcess server;
    QProcessEnvironment env = install.environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(address));
    server.setProcessEnvironment(env);
    ASSERT_EQ(startServer(server, QStringLiteral(POCKETMIN_FAKE_NOTIFICATIONS), {qs(install.dir / "told")}),
              "ready");

    install.dir.write("config/pimbo.INI", "[pimbo1]\nstartup=1\nhealth=100\n");
    fs::permissions(install.dir / "config" / "pimbo.INI", fs::perms::owner_read | fs::perms::group_read);
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.start(qs(install.dir / "bin" / "pimboload"));
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "Pimbo was not started for the login")) << said;
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(install.dir / "told") && clock.elapsed() < 5000)
        QThread::msleep(20);
    QThread::msleep(300);
    std::ifstream in(install.dir / "told");
    std::vector<std::string> told;
    for (std::string line; std::getline(in, line);)
        told.push_back(line);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Pimbo could not come | Pimbo was not started for the login: the settings file ", 0), 0u)
        << told[0];
    EXPECT_NE(told[0].find("cannot be written."), std::string::npos) << told[0];
    EXPECT_TRUE(install.records().empty());
    stop(launcher);
    server.kill();
    server.waitForFinished(5000);
    bus.kill();
    bus.waitForFinished(5000);
}

// --- the login entry, written by the real pet ---------------------------------------------------

// The pet installed with its launcher in a folder of its own, with the user's
// folders under XDG_CONFIG_HOME (no private settings folder, so the login
// entry is the real rule's business). Offscreen, silent.
struct InstalledPet {
    InstalledPet()
    {
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "xdg" / "pocketmin");
        fs::copy_file(POCKETMIN_PIMBOPET, dir / "bin" / "pimbopet");
        fs::copy_file(POCKETMIN_PIMBOLOAD, dir / "bin" / "pimboload");
    }
    fs::path entry() const { return dir / "xdg" / "autostart" / "pimboload.desktop"; }
    // Runs the pet until until() holds (or 10 s), then ends it.
    void run(const std::function<bool()>& until) const
    {
        // Unlike Install, this leaves POCKETMIN_CONFIG_DIR unset, so the pet finds its settings
        // through XDG_CONFIG_HOME, in xdg/pocketmin.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "POCKETMIN_CONFIG_DIR",
                                 "POCKETMIN_STARTED_BY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), qs(dir.path()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qs(dir / "xdg"));
        env.insert(QStringLiteral("POCKETMIN_DATA_DIR"), QStringLiteral(POCKETMIN_BUILD_DATA));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QProcess pet;
        pet.setProcessEnvironment(env);
        pet.start(qs(dir / "bin" / "pimbopet"));
        ASSERT_TRUE(pet.waitForStarted(10'000));
        QElapsedTimer clock;
        clock.start();
        // Reaching the 10 seconds is not reported here; callers check the result again after run()
        // to tell success from a timeout.
        while (!until() && clock.elapsed() < 10'000)
            QThread::msleep(50);
        // The pet gets no chance to save on its way out, so until() has to wait for everything the
        // test looks at afterwards.
        pet.kill();
        pet.waitForFinished(10'000);
    }
    // The lock goes with the killed process, so this is false between runs and true again only
    // when the next pet is up.
    bool petUp() const { return pm::FileLock::isHeld(dir / "xdg" / "pocketmin" / "pimbopet.lock"); }
    std::string read(const fs::path& file) const
    {
        // A missing file reads as empty, so a test can poll for the wanted text before the file
        // exists.
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TempDir dir;
};

TEST(PetLoginEntry, FirstStartWritesItEvenAfterTheSettingsFileWasMadeAndNeverAgain)
{
    InstalledPet install;
    // The idle mode dialog opened (and cancelled) before the pet ever ran.
    install.dir.write("xdg/pocketmin/pimbo.INI", "[pimbo1]\nhealth=100\nscsav=0\n");
    const auto keySet = [&] {
        pm::IniFile::clearCache();
        return pm::IniFile(install.dir / "xdg" / "pocketmin" / "pimbo.INI").find("Pocketmin", "loginentry");
    };
    install.run([&] { return fs::exists(install.entry()) && keySet(); });
    EXPECT_EQ(install.read(install.entry()), pm::launcher::autostartEntry(install.dir / "bin" / "pimboload"));
    EXPECT_EQ(keySet(), "1");

    // Deleted by the user: the next start leaves it deleted.
    fs::remove(install.entry());
    install.run([&] { return install.petUp(); });
    QThread::msleep(300);
    EXPECT_FALSE(fs::exists(install.entry()));

    // A build tree's entry gives way to the installed launcher.
    install.dir.write("xdg/autostart/pimboload.desktop",
                      pm::launcher::autostartEntry("/src/pocketmin/build/bin/pimboload", true));
    const std::string installed = pm::launcher::autostartEntry(install.dir / "bin" / "pimboload");
    install.run([&] { return install.read(install.entry()) == installed; });
    EXPECT_EQ(install.read(install.entry()), installed);
}

TEST(Pimboload, RefusesAnUnknownArgument)
{
    // With no settings file the launcher would normally start a login pet, so the empty record
    // shows that the argument is refused before anything is started.
    Install install;
    QProcess launcher;
    install.start(launcher, "pimboload", {"--now"});
    ASSERT_TRUE(launcher.waitForFinished(10'000));
    EXPECT_EQ(launcher.exitCode(), 2);
    EXPECT_NE(launcher.readAllStandardError().toStdString().find("unknown argument \"--now\""),
              std::string::npos);
    EXPECT_TRUE(install.records().empty());
}

} // namespace
