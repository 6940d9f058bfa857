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
#include "Windows.h"
#include "launcher/Autostart.h"
#include "platform/FileLock.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/SdlMediaPlayer.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char* argv[])
{
    // A pet that stays on top and places its windows needs X11's window rules:
    // under Wayland it runs through XWayland unless the user chose a platform.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Pocketmin"));
    app.setDesktopFileName(QStringLiteral("org.example.Pocketmin"));
    pm::registerFonts();
    pm::initPictures();
    app.setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));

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

    pm::PetWindow form1({random, clock, effects, music, paths});
    pm::HelpWindow howspimbo(paths.settingsFile);
    pm::ForumDialog btnBottomDlg;
    pm::AuthorPage cv(paths.settingsFile);
    pm::Backdrop form2;
    pm::SponsorDialog sponsor;
    const pm::GameServices games{random, clock, effects, data};
    pm::GalleryWindow shootout(games);
    pm::MpChooser free1(data);
    pm::DesktopMpWindow form3(games, free1);
    shootout.setFreed(&form3);
    form1.setGallery(&shootout);
    pm::SpeechWindow spkfrm(random, clock, data);
    form1.setCompanions({&howspimbo, &btnBottomDlg, &form2, &sponsor, &spkfrm});
    howspimbo.setAuthorPage(&cv);

    form1.show();
    return app.exec();
}
