// pimboload: the start-up launcher. Its autostart entry starts it at login; it
// stays for the session and brings the pet up in the appearance modes chosen
// in the help window: at login, on the hour, on a parliamentary day, or when
// the desktop has been idle (core/launcher/LaunchPlan.h has the rules).
// `pimboload --settings` opens the idle mode dialog instead; when it turns idle
// mode on and no launcher runs, it starts one with --no-login-start, which
// leaves out the login start (the user is at the desk already).
#include "IdleSettingsDialog.h"
#include "IdleTime.h"
#include "LaunchLoop.h"
#include "UserNotice.h"
#include "launcher/Autostart.h"
#include "system/FileLock.h"
#include "system/Paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* usage =
    "Usage: pimboload                   bring Pimbo up in the modes chosen in his help window\n"
    "       pimboload --no-login-start  the same, from the middle of a session: no start for the login\n"
    "       pimboload --settings        choose whether Pimbo comes up when the desktop is idle\n"
    "       pimboload --tell TEXT       show TEXT in a small box (the launcher's own use, when\n"
    "                                   no notification server runs)\n";

int runLauncher(int argc, char* argv[], const std::filesystem::path& settings, bool loginBehind)
{
    QCoreApplication app(argc, argv);
    // One launcher a session: a second one (started by hand, or by a desktop
    // that runs the entry twice) would start every pet twice.
    const auto own = pm::FileLock::take(settings.parent_path() / pm::launcherLockFileName,
                                        pm::FileLock::Mode::Exclusive);
    if (!own) {
        std::fprintf(stderr, "pimboload: another launcher is running already; this one ends.\n");
        return 0;
    }
    pm::LaunchLoop loop({settings, settings.parent_path() / pm::petLockFileName, pm::programDir()},
                        loginBehind);
    loop.begin();
    return app.exec();
}

int runSettings(int argc, char* argv[], const std::filesystem::path& settings)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Pocketmin"));
    app.setDesktopFileName(QStringLiteral("org.example.Pocketmin"));

    pm::IdleTime idle;
    const QString source = idle.read()
        ? QStringLiteral("This desktop tells its idle time through %1.").arg(QString::fromStdString(idle.source()))
        : QStringLiteral("This desktop tells no idle time that Pocketmin can read, so idle mode "
                         "cannot start Pimbo here.");
    pm::IdleSettingsDialog dialog(settings, source);
    if (dialog.exec() != QDialog::Accepted || !dialog.idleModeOn())
        return 0;

    // Idle mode needs the launcher: at every login, and now if none is running.
    if (auto error = pm::launcher::addLauncherToLogin(pm::launcher::autostartDir(), pm::programDir()))
        std::fprintf(stderr, "pimboload: %s\n", error->c_str());
    if (!pm::FileLock::isHeld(settings.parent_path() / pm::launcherLockFileName)) {
        const auto self = pm::programDir() / pm::launcher::launcherProgramName;
        QProcess::startDetached(QString::fromStdString(self.string()), {QStringLiteral("--no-login-start")});
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    bool settingsDialog = false;
    bool loginBehind = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0) {
            settingsDialog = true;
        } else if (std::strcmp(argv[i], "--tell") == 0 && i + 1 < argc) {
            return pm::showNoticeBox(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--no-login-start") == 0) {
            loginBehind = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "pimboload: unknown argument \"%s\"\n%s", argv[i], usage);
            return 2;
        }
    }

    // The same first settings file as the pet makes: the installed template,
    // so that a key written here never leaves a new user without the
    // statements database.
    const auto settings = pm::prepareSettingsFile(pm::configDir(), pm::dataDir());
    return settingsDialog ? runSettings(argc, argv, settings) : runLauncher(argc, argv, settings, loginBehind);
}
