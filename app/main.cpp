// pimbopet: the pet program. Sets the title, creates the program's ten
// windows, the pet window first, and runs until the pet window closes or the
// pet ends the run himself.
#include "AuthorPage.h"
#include "DesktopMpWindow.h"
#include "GalleryWindow.h"
#include "HelpWindow.h"
#include "MpChooser.h"
#include "PetWindow.h"
#include "SpeechWindow.h"
#include "Backdrop.h"
#include "ForumDialog.h"
#include "SponsorDialog.h"
#include "FullScreenWatch.h"
#include "PetPresence.h"
#include "launcher/Autostart.h"
#include "platform/FileLock.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/SdlMediaPlayer.h"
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
    const bool firstStart = !std::filesystem::exists(pm::configDir() / pm::settingsFileName);
    const pm::PetPaths paths{pm::prepareSettingsFile(pm::configDir(), data), data};
    // Held for the whole run, so the launcher can tell that a pet is up.
    const auto petLock = pm::FileLock::take(paths.settingsFile.parent_path() / pm::petLockFileName,
                                            pm::FileLock::Mode::Shared);
    // The first start puts the launcher into the user's login, as the old
    // installer did with its start-up shortcut.
    if (firstStart) {
        if (auto error = pm::launcher::addLauncherToLogin(pm::launcher::autostartDir(), pm::programDir()))
            std::fprintf(stderr, "pimbopet: %s\n", error->c_str());
    }

    pm::startup::mark("settings file prepared, lock, autostart");
    pm::PetWindow form1({random, clock, effects, music, paths});
    pm::startup::mark("pet window created");
    // Brought up by the launcher or the screen saver, he leaves the keyboard
    // where the user has it; started by the user's own hand he takes it.
    const char* startedBy = std::getenv("POCKETMIN_STARTED_BY");
    if (startedBy != nullptr && *startedBy != '\0')
        form1.setAttribute(Qt::WA_ShowWithoutActivating);
    pm::FullScreenWatch fullScreen;
    pm::PetPresence presence(paths.settingsFile, clock, form1, fullScreen.available() ? &fullScreen : nullptr);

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
        if (form1.testAttribute(Qt::WA_ShowWithoutActivating))
            others->form2.setAttribute(Qt::WA_ShowWithoutActivating);
        others->howspimbo.setAuthorPage(&others->cv);
        form1.setGallery(&others->shootout);
        form1.setCompanions({&others->howspimbo, &others->btnBottomDlg, &others->form2,
                             &others->sponsor, &others->spkfrm});
        pm::startup::mark("the other windows created");
    });

    pm::startup::watchFirstPaint(&form1);
    presence.start();  // a pet started in his quiet hours stays hidden
    if (presence.shown())
        form1.show();
    pm::startup::mark("pet window shown");
    return app.exec();
}
