// pimdoze and pimboload as programs, run from a temporary install folder in
// which a stand-in pet records how it was started. No display and no session
// bus are given to them.
#include "launcher/Moment.h"
#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "presence/Presence.h"
#include "support/Fakes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                                 "XDG_CONFIG_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), qs(dir / "home"));
        env.insert(QStringLiteral("POCKETMIN_CONFIG_DIR"), qs(dir / "config"));
        env.insert(QStringLiteral("POCKETMIN_DATA_DIR"), qs(dir / "share"));
        env.insert(QStringLiteral("POCKETMIN_STANDIN_RECORD"), qs(dir / "record"));
        return env;
    }

    void start(QProcess& process, const char* program, const QStringList& args = {}) const
    {
        process.setProcessEnvironment(environment());
        process.start(qs(dir / "bin" / program), args);
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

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
    QElapsedTimer clock;
    clock.start();
    while (seen.find(part) == std::string::npos && clock.elapsed() < ms) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardError().toStdString();
    }
    return seen.find(part) != std::string::npos;
}

void stop(QProcess& process)
{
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
        EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=missing"});
    }
}

TEST(Pimdoze, EndsSilentlyWhenThePetIsMissing)
{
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
    EXPECT_NE(binary.find(std::string("SCRNSAVE: p\0", 12)), std::string::npos);
    EXPECT_NE(binary.find(".module_description"), std::string::npos);
}

// --- pimboload ---------------------------------------------------------------------------------

TEST(Pimboload, SetsLoaderInTheFileBeforeItStartsThePetAtLogin)
{
    Install install;
    install.dir.write("config/pimbo.INI", "[pimbo1]\nstartup=1\nloader=0\nrunning=0\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1"});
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
                          "[pimbo1]\nstartup=1\n[Pocketmin]\nquietuntil=" + until + "\n");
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
    install.dir.write("config/pimbo.INI", "[pimbo1]\nstartup=1\n[Pocketmin]\nquietfrom=tea time\nquietto=07:00\n");
    QProcess launcher;
    install.start(launcher, "pimboload");
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1"});
    std::string said;
    EXPECT_TRUE(waitForError(launcher, said, "\"quietfrom\" holds \"tea time\"")) << said;
    stop(launcher);
}

TEST(Pimboload, StartsNoSecondPetButReplacesACrashedOne)
{
    struct Case {
        const char* running;
        bool petHoldsLock;
        bool starts;
    };
    for (const Case c : {Case{"0", false, true}, Case{"1", true, false}, Case{"1", false, true}}) {
        SCOPED_TRACE(std::string("running=") + c.running + (c.petHoldsLock ? ", lock held" : ", lock free"));
        Install install;
        install.dir.write("config/pimbo.INI", std::string("[pimbo1]\nstartup=1\nrunning=") + c.running + "\n");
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
                      "[pimbo1]\nstartup=0\nscsav=1\nsavtim=abc\nparl=1\nrandays=2147483647\n");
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
    EXPECT_EQ(install.recordsAfterStart(), std::vector<std::string>{"args=0 loader=1"});
    stop(launcher);
}

TEST(Pimboload, RefusesAnUnknownArgument)
{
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
