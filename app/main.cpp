// pimbopet: the pet program. Sets the title, creates the pet window (the
// other windows when they are first needed), and runs until the pet window
// closes or the pet ends the run himself.
#include "AuthorPage.h"
#include "Backdrop.h"
#include "DesktopMpWindow.h"
#include "ForumDialog.h"
#include "FullScreenWatch.h"
#include "GalleryWindow.h"
#include "HelpWindow.h"
#include "MpChooser.h"
#include "PetPresence.h"
#include "PetWindow.h"
#include "PollTrackerWindow.h"
#include "SpeechWindow.h"
#include "SponsorDialog.h"
#include "history/BackgroundWriter.h"
#include "history/InstantClock.h"
#include "history/SqliteHistoryStore.h"
#include "launcher/Autostart.h"
#include "settings/Backups.h"
#include "services/CommandLine.h"
#include "services/EndOfRun.h"
#include "launcher/StartReason.h"
#include "system/FileLock.h"
#include "services/Fonts.h"
#include "system/Paths.h"
#include "services/Pictures.h"
#include "services/SdlMediaPlayer.h"
#include "services/SettingsCheck.h"
#include "services/SingleInstance.h"
#include "services/StartupTrace.h"
#include "services/WindowManners.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The program's windows after the pet window. Each is made, and its pictures
// decoded, the first time the pet or another window needs it: most runs open
// few of them, and none stands between the launch and the pet's first frame.
struct OtherWindows {
    std::unique_ptr<pm::HelpWindow> howspimbo;
    std::unique_ptr<pm::ForumDialog> btnBottomDlg;
    std::unique_ptr<pm::AuthorPage> cv;
    std::unique_ptr<pm::Backdrop> form2;
    std::unique_ptr<pm::SponsorDialog> sponsor;
    std::unique_ptr<pm::GalleryWindow> shootout;
    std::unique_ptr<pm::MpChooser> free1;
    std::unique_ptr<pm::DesktopMpWindow> form3;
    std::unique_ptr<pm::SpeechWindow> spkfrm;
};

// Runs its work once, just after the window's first paint has gone to the
// screen (or soon, for a window that starts hidden).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> work) : window_(window), work_(std::move(work))
    {
        window_.installEventFilter(this);
    }
    void runSoon()
    {
        QTimer::singleShot(0, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint && !due_) {
            due_ = true;
            runSoon();
        }
        return false;
    }

private:
    void run()
    {
        window_.removeEventFilter(this);
        if (std::function<void()> work = std::exchange(work_, nullptr))
            work();
    }

    QWidget& window_;
    std::function<void()> work_;
    bool due_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (const auto status = pm::readCommandLine(argc, argv))
        return *status;
    // One pet per settings folder: a second start brings the first to the
    // front and leaves the settings file alone.
    const bool unasked = pm::launcher::startedUnasked();
    const auto instance = pm::claimOrShow(pm::configDir(), !unasked);
    if (instance.anotherPetRuns) {
        if (!instance.shown)
            std::fprintf(stderr, "pimbopet: Pimbo Ploxby is running already\n");
        return 0;
    }

    // A pet that stays on top and places its windows needs X11's window rules:
    // under Wayland it runs through XWayland unless the user chose a platform.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);

    pm::startup::mark("libraries loaded, main entered");
    QApplication app(argc, argv);
    pm::startup::mark("application and display connection");
    app.setApplicationName(QStringLiteral("Pocketmin"));
    app.setDesktopFileName(QStringLiteral("org.example.Pocketmin"));
    pm::registerFonts();
    pm::startup::mark("fonts registered");
    pm::initPictures();
    pm::startup::mark("pictures registered");
    // Every window opens inside the screen it opens on.
    app.installEventFilter(new pm::WindowPlacement(&app));

    pm::LcgRandom random;
    pm::SystemClock clock;
    pm::SdlMediaPlayer effects(pm::SdlMediaPlayer::Kind::Wave);
    pm::SdlMediaPlayer music(pm::SdlMediaPlayer::Kind::Music);
    const auto data = pm::dataDir();
    const pm::PetPaths paths{pm::prepareSettingsFile(pm::configDir(), data), data};
    // Held for the whole run, so the launcher can tell that a pet is up; taken
    // before a damaged file's question, which the launcher then waits for.
    const auto petLock = pm::FileLock::take(paths.settingsFile.parent_path() / pm::petLockFileName,
                                            pm::FileLock::Mode::Shared);
    if (!pm::settingsFileReady(paths.settingsFile, data, clock.now()))
        return 1;
    // The first start puts the launcher into the user's login, as the old
    // installer did with its start-up shortcut.
    if (auto error = pm::launcher::loginEntryAtStart(paths.settingsFile, pm::launcher::autostartDir(),
                                                     pm::programDir()))
        std::fprintf(stderr, "pimbopet: %s\n", error->c_str());

    pm::startup::mark("settings file prepared, lock, autostart");
    // The premiership record: sampled on the pet's ticks, written on a thread
    // of its own, read by the poll tracker.
    const auto historyFile = paths.settingsFile.parent_path() / pm::history::historyFileName;
    pm::history::BackgroundWriter historyWriter(
        [historyFile] { return pm::history::SqliteHistoryStore::open(historyFile); });
    pm::history::SystemInstantClock instants;
    pm::history::Recorder record(instants, historyWriter);
    pm::PetWindow form1({random, clock, effects, music, paths, &record});
    form1.pet().setStartedBy(pm::launcher::startedByFromEnvironment());
    pm::startup::mark("pet window created");
    // Brought up by the launcher or the screen saver, he leaves the keyboard
    // where the user has it; started by the user's own hand he takes it.
    if (unasked)
        form1.setAttribute(Qt::WA_ShowWithoutActivating);
    pm::FullScreenWatch fullScreen;
    pm::PetPresence presence(paths.settingsFile, clock, form1, fullScreen.available() ? &fullScreen : nullptr);
    form1.pet().keepSavedInBackground();
    pm::EndOfRun endOfRun([&] {
                              form1.keepPlace();
                              return form1.pet().finalSave();
                          },
                          [&] { return form1.pet().saveNow(); });

    const pm::GameServices games{random, clock, effects, data};
    // The desktop MP drifts unseen from the program's start, wherever he is
    // made.
    const pm::DateTime started = clock.now();
    OtherWindows others;
    form1.setCompanionMakers({
        .help = [&]() -> QWidget* {
            others.howspimbo = std::make_unique<pm::HelpWindow>(paths.settingsFile);
            pm::releaseWhenHidden(others.howspimbo.get());
            others.howspimbo->setAuthorPageMaker([&] {
                others.cv = std::make_unique<pm::AuthorPage>(paths.settingsFile);
                pm::releaseWhenHidden(others.cv.get());
                return others.cv.get();
            });
            return others.howspimbo.get();
        },
        .forum = [&] {
            others.btnBottomDlg = std::make_unique<pm::ForumDialog>();
            return others.btnBottomDlg.get();
        },
        .backdrop = [&] {
            others.form2 = std::make_unique<pm::Backdrop>();
            // The backdrop of a pet nobody asked for takes no keyboard at all:
            // a click on it brings the pet forward with the keyboard.
            if (form1.testAttribute(Qt::WA_ShowWithoutActivating)) {
                others.form2->setAttribute(Qt::WA_ShowWithoutActivating);
                others.form2->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            }
            return others.form2.get();
        },
        .sponsor = [&] {
            others.sponsor = std::make_unique<pm::SponsorDialog>();
            return others.sponsor.get();
        },
        .speech = [&] {
            others.spkfrm = std::make_unique<pm::SpeechWindow>(random, clock, paths.installDir);
            return others.spkfrm.get();
        },
        .gallery = [&]() -> QWidget* {
            others.shootout = std::make_unique<pm::GalleryWindow>(games);
            pm::releaseWhenHidden(others.shootout.get());
            others.shootout->setRecord(&record);
            others.shootout->setFreedMaker([&]() -> QWidget* {
                others.free1 = std::make_unique<pm::MpChooser>(paths.installDir);
                pm::releaseWhenHidden(others.free1.get());
                others.form3 = std::make_unique<pm::DesktopMpWindow>(games, *others.free1);
                others.form3->runner().countFrom(started);
                presence.setFreedMp(others.form3.get());
                return others.form3.get();
            });
            return others.shootout.get();
        },
    });

    std::unique_ptr<pm::PollTrackerWindow> tracker;
    form1.setPollTrackerOpener([&] {
        record.flush();
        historyWriter.drain();
        if (!tracker)
            tracker = std::make_unique<pm::PollTrackerWindow>(
                pm::PollTrackerWindow::fileLoader(historyFile), instants);
        tracker->reload();
        tracker->show();
        tracker->raise();
        tracker->activateWindow();
    });

    // Once the first frame is on the screen: the window icon (the windows up
    // take it then, the tray icon and the windows made later from it), the
    // day's backup of the settings file (a good file only; the pet's saves
    // take it too when it is due), the tray icon, and the socket on which a second start asks this pet to
    // show himself (the instance lock, taken above, already turns that start
    // away; it asks again for a few seconds until the socket answers).
    std::unique_ptr<pm::ShowRequests> showRequests;
    AfterFirstPaint afterFirstPaint(form1, [&] {
        pm::useProgramIcon();
        pm::backups::rotateIfDue(paths.settingsFile, clock.now());
        presence.showTray();
        showRequests = std::make_unique<pm::ShowRequests>(pm::petSocketPath(pm::configDir()), [&] {
            form1.setWindowState(form1.windowState() & ~Qt::WindowMinimized);
            presence.showAndRaise();
        });
        showRequests->onAppear([&] { presence.appearInFront(); });
        pm::startup::mark("after the first paint: window icon, day's backup, tray icon, socket");
    });

    pm::startup::watchFirstPaint(&form1);
    // Started by the user's own hand he comes, quiet or not; a pet the
    // launcher starts in his quiet hours stays hidden.
    if (!unasked)
        presence.endQuietNow();
    presence.applySettings();
    if (presence.shown())
        form1.show();
    else
        afterFirstPaint.runSoon();
    pm::startup::mark("pet window shown");
    const int result = app.exec();
    record.finish(form1.pet());
    return result;
}
