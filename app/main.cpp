// pimbopet: the pet program. Sets the title, creates the program's ten
// windows, the pet window first, and runs until the pet window closes or the
// pet ends the run himself.
#include "PetWindow.h"
#include "SpeechWindow.h"
#include "Windows.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/SdlMediaPlayer.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>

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
    const pm::PetPaths paths{pm::prepareSettingsFile(pm::configDir(), data), data};

    pm::PetWindow form1({random, clock, effects, music, paths});
    pm::PlainDialog howspimbo(QStringLiteral("howspimbo"), QStringLiteral("Help"), 593, 548);
    pm::ForumDialog btnBottomDlg;
    pm::PlainDialog cv(QStringLiteral("cv"), QStringLiteral("Zanvil Orbeck"), 582, 533);
    pm::Backdrop form2;
    pm::SponsorDialog sponsor;
    pm::PlainWindow shootout(QStringLiteral("shootout"), QStringLiteral("MP Shooting Gallery"), 520, 221);
    pm::PlainWindow free1(QStringLiteral("Free1"), QStringLiteral("Free your member"), 518, 109);
    pm::PlainWindow form3(QStringLiteral("Form3"), QStringLiteral("Form3"), 15, 32);
    pm::SpeechWindow spkfrm(random, clock, data);
    form1.setCompanions({&howspimbo, &btnBottomDlg, &form2, &sponsor, &spkfrm});

    form1.show();
    return app.exec();
}
