// pimbopet: the pet program. Sets the title, creates the program's ten
// windows, the pet window first, and runs until the pet window closes or the
// pet ends the run himself.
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
#include "platform/CommandLine.h"
#include "platform/EndOfRun.h"
#include "launcher/StartReason.h"
#include "platform/FileLock.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/SdlMediaPlayer.h"
#include "platform/SettingsCheck.h"
#include "platform/SingleInstance.h"
#include "platform/StartupTrace.h"
#include "platform/WindowManners.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The program's windows after the pet window, in the order they are created.
struct OtherWindows {
    OtherWindows(pm::Random& random, pm::Clock& clock, const pm::PetPaths& paths,
                 const pm::GameServices& games)
        : howspimbo(paths.settingsFile), cv(paths.settingsFile), shootout(games),
          free1(paths.installDir), form3(games, free1), spkfrm(random, clock, paths.installDir)
    {
    }

    pm::HelpWindow howspimbo;
    pm::ForumDialog btnBottomDlg;
    pm::AuthorPage cv;
    pm::Backdrop form2;
    pm::SponsorDialog sponsor;
    pm::GalleryWindow shootout;
    pm::MpChooser free1;
    pm::DesktopMpWindow form3;
    pm::SpeechWindow spkfrm;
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
    app.setWindowIcon(pm::windowIcon());
    pm::startup::mark("pictures registered, window icon");
    // Every window opens inside the screen it opens on.
    app.installEventFilter(new pm::WindowPlacement(&app));

    pm::LcgRandom random;
    pm::SystemClock clock;
    pm::SdlMediaPlayer effects(pm::SdlMediaPlayer::Kind::Wave);
    pm::SdlMediaPlayer music(pm::SdlMediaPlayer::Kind::Music);
    const auto data = pm::dataDir();
    const pm::PetPaths paths{pm::prepareSettingsFile(pm::configDir(), data), data};
    if (!pm::settingsFileReady(paths.settingsFile, data, clock.now()))
        return 1;
    // Held for the whole run, so the launcher can tell that a pet is up.
    const auto petLock = pm::FileLock::take(paths.settingsFile.parent_path() / pm::petLockFileName,
                                            pm::FileLock::Mode::Shared);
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
    pm::EndOfRun endOfRun([&] { return form1.pet().finalSave(); },
                          [&] { return form1.pet().saveNow(); });
    pm::ShowRequests showRequests(pm::petSocketPath(pm::configDir()), [&] {
        form1.setWindowState(form1.windowState() & ~Qt::WindowMinimized);
        presence.showAndRaise();
    });
    showRequests.onAppear([&] { presence.appearInFront(); });

    // The other windows come right after the pet window's first frame is on
    // screen (or sooner, the moment one of the pet's rules needs one of them),
    // so that nothing the first frame does not show stands between the launch
    // and the pet.
    const pm::GameServices games{random, clock, effects, data};
    std::unique_ptr<OtherWindows> others;
    form1.setCompanionMaker([&] {
        others = std::make_unique<OtherWindows>(random, clock, paths, games);
        others->shootout.setFreed(&others->form3);
        presence.setFreedMp(&others->form3);
        // The backdrop of a pet nobody asked for takes no keyboard at all: a
        // click on it brings the pet forward with the keyboard.
        if (form1.testAttribute(Qt::WA_ShowWithoutActivating)) {
            others->form2.setAttribute(Qt::WA_ShowWithoutActivating);
            others->form2.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        }
        others->howspimbo.setAuthorPage(&others->cv);
        form1.setGallery(&others->shootout);
        others->shootout.setRecord(&record);
        form1.setCompanions({&others->howspimbo, &others->btnBottomDlg, &others->form2,
                             &others->sponsor, &others->spkfrm});
        pm::startup::mark("the other windows created");
    });

    std::unique_ptr<pm::PollTrackerWindow> tracker;
    form1.setPollTrackerOpener([&] {
        record.flush();
        historyWriter.drain();
        if (!tracker)
            tracker = std::make_unique<pm::PollTrackerWindow>(
                pm::PollTrackerWindow::fileLoader(historyFile));
        tracker->reload();
        tracker->show();
        tracker->raise();
        tracker->activateWindow();
    });

    pm::startup::watchFirstPaint(&form1);
    presence.start();  // a pet started in his quiet hours stays hidden
    if (presence.shown())
        form1.show();
    pm::startup::mark("pet window shown");
    const int result = app.exec();
    record.finish(form1.pet());
    return result;
}
