// Every window opens inside the available area of its screen. The rule as a
// table, then the program's windows themselves at their designed places. CTest
// runs the window cases again on a 1920 x 1080 screen at scale factors 1, 1.5
// and 2 (tests/app/CMakeLists.txt).
#include "AuthorPage.h"
#include "ForumDialog.h"
#include "GalleryWindow.h"
#include "HelpWindow.h"
#include "MpChooser.h"
#include "SponsorDialog.h"
#include "services/WindowManners.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(WindowPlacement, FitInsideMovesJustEnough)
{
    const QRect area(0, 0, 960, 540);
    struct Case {
        QRect frame, placed;
    };
    const Case cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},  // inside: stays
        {{329, 75, 587, 547}, {329, 0, 587, 547}},     // too tall: top edge at the top
        {{700, 300, 400, 300}, {560, 240, 400, 300}},  // off the right and the bottom
        {{-40, -10, 100, 100}, {0, 0, 100, 100}},      // off the left and the top
        {{100, 100, 1200, 100}, {0, 100, 1200, 100}},  // too wide: left edge at the left
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitInside(c.frame, area), c.placed) << c.frame.x() << "," << c.frame.y();
    EXPECT_EQ(fitInside({10, 10, 50, 50}, {100, 50, 400, 300}), QRect(100, 50, 50, 50));
}

// A window that bypasses the window manager (the tray icon's, embedded in the
// tray's socket, whose place is the tray's to give) is never moved; a plain
// window at the same place is.
TEST(WindowPlacement, LeavesWindowsThatBypassTheWindowManager)
{
    WindowPlacement placement;
    qApp->installEventFilter(&placement);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint outside = area.bottomRight() + QPoint(50, 50);
    for (const bool bypass : {true, false}) {
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint
                                    | (bypass ? Qt::BypassWindowManagerHint : Qt::WindowFlags()));
        window.setGeometry(QRect(outside, QSize(22, 22)));
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(window.pos() == outside, bypass) << bypass;
    }
    qApp->removeEventFilter(&placement);
}

TEST(WindowPlacement, TheProgramsWindowsOpenInsideTheScreen)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=80\n");
    std::filesystem::create_directories(dir / "install");
    test::ScriptedRandom random;
    random.allowUnscripted(5);
    test::FixedClock clock;
    test::FakePlayer effects;
    WindowPlacement placement;
    qApp->installEventFilter(&placement);

    HelpWindow help(dir / "pimbo.INI");
    AuthorPage cv(dir / "pimbo.INI");
    MpChooser free1(dir / "install");
    ForumDialog forum;
    SponsorDialog sponsor;
    GalleryWindow shootout(GameServices{random, clock, effects, dir / "install"});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* window : std::initializer_list<QWidget*>{&help, &cv, &free1, &forum, &sponsor, &shootout}) {
        window->show();
        for (int i = 0; i < 3; ++i)  // shown, framed and painted, then placed again
            QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        const QString name = window->objectName();
        if (frame.width() <= area.width())
            EXPECT_TRUE(area.left() <= frame.left() && frame.right() <= area.right())
                << name.toStdString() << " at " << frame.x() << " wide " << frame.width();
        else
            EXPECT_EQ(frame.left(), area.left()) << name.toStdString();
        if (frame.height() <= area.height())
            EXPECT_TRUE(area.top() <= frame.top() && frame.bottom() <= area.bottom())
                << name.toStdString() << " at " << frame.y() << " high " << frame.height()
                << " in " << area.height();
        else
            EXPECT_EQ(frame.top(), area.top()) << name.toStdString();
        window->hide();
    }
    qApp->removeEventFilter(&placement);
}

// A hidden window gives its native window back once the hiding is over, and
// comes back as it was left: the tab, a ticked box, its place. One shown again
// before that keeps its native window.
TEST(WindowPlacement, AHiddenWindowLetsItsNativeWindowGoAndComesBackAsLeft)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=80\n");
    HelpWindow help(dir / "pimbo.INI");
    releaseWhenHidden(&help);
    auto* tabs = help.findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
    ASSERT_NE(tabs, nullptr);
    help.show();
    QApplication::processEvents();
    tabs->setCurrentIndex(3);
    QCheckBox* box = tabs->currentWidget()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setChecked(!box->isChecked());
    const bool ticked = box->isChecked();
    help.move(help.pos() + QPoint(13, 7));
    const QPoint place = help.pos();
    ASSERT_NE(help.windowHandle(), nullptr);

    help.hide();
    help.show();  // in the same turn of the event loop
    const QWindow* kept = help.windowHandle();
    QApplication::processEvents();
    EXPECT_EQ(help.windowHandle(), kept);
    EXPECT_TRUE(help.isVisible());

    help.hide();
    QApplication::processEvents();
    EXPECT_EQ(help.windowHandle(), nullptr);
    EXPECT_EQ(tabs->currentIndex(), 3);

    help.show();
    QApplication::processEvents();
    ASSERT_NE(help.windowHandle(), nullptr);
    EXPECT_TRUE(help.windowHandle()->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(box->isChecked(), ticked);
    EXPECT_EQ(help.pos(), place);
    help.hide();
}

} // namespace
} // namespace pm
