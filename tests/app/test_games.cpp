// The gallery, the desktop MP and the chooser on Qt's offscreen platform:
// controls where the layout puts them, the Sniper and Free buttons, clicks on
// the free area only, the right button, timers that stop while hidden, and a
// figure freed again after a kill that shows alive from its first paint.
#include "DesktopMpWindow.h"
#include "GalleryWindow.h"
#include "MpChooser.h"
#include "PetWindow.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm {
namespace {

// The gallery, the chooser and the figure wired together over one set of fakes. With withData
// false the install folder exists but holds neither roster nor picture.
struct GamesRig {
    explicit GamesRig(bool withData = true)
    {
        std::filesystem::create_directories(dir / "install");
        if (withData) {
            std::string roster;
            for (const std::string& entry : test::smallRoster())
                roster += entry + "\n";
            dir.write("install/roster.txt", roster);
            // A small plain green tile is enough of a picture for the gallery to load.
            QImage tile(16, 8, QImage::Format_RGB32);
            tile.fill(QColor(0, 128, 0));
            tile.save(QString::fromStdString((dir / "install" / "parl.bmp").string()), "BMP");
        }
        random.allowUnscripted(11);
        const GameServices services{random, clock, effects, dir / "install"};
        shootout = std::make_unique<GalleryWindow>(services);
        free1 = std::make_unique<MpChooser>(dir / "install");
        // The figure is built on the chooser, so the chooser must exist first; the gallery is then
        // told which figure its Free button releases.
        form3 = std::make_unique<DesktopMpWindow>(services, *free1);
        shootout->setFreed(form3.get());
    }
    ~GamesRig()
    {
        // The figure goes before the chooser it was built on. This is also the reverse of the
        // order in which the members are declared, so keep the two in step when adding a window.
        form3.reset();
        free1.reset();
        shootout.reset();
    }
    template <class T>
    T* in(QWidget* window, const char* name) const
    {
        // Gives null when either the name or the type does not match, so looking up a control as
        // plain QWidget finds it whatever its class.
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects;
    std::unique_ptr<GalleryWindow> shootout;
    std::unique_ptr<MpChooser> free1;
    std::unique_ptr<DesktopMpWindow> form3;
};

TEST(GalleryWindow, HasEveryControlWhereTheLayoutPutsIt)
{
    GamesRig rig;
    QWidget* w = rig.shootout.get();
    EXPECT_EQ(w->windowTitle(), "MP Shooting Gallery");
    EXPECT_EQ(w->size(), QSize(520, 221));
    // A child widget without a cursor of its own takes its parent's, so each control has to set
    // the arrow itself to keep the cross off it.
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
    struct Expected {
        const char* name;
        QRect place;
        int fontPixels;
    };
    // ListBox1 is meant to overhang the window: it runs from x -4 to 537 in a width of 520, and
    // from y 204 to 225 in a height of 221.
    const Expected controls[] = {
        {"stats", {0, 0, 169, 21}, 13},     {"Label2", {0, 16, 169, 25}, 16},
        {"ListBox2", {0, 40, 169, 165}, 13}, {"ListBox1", {-4, 204, 541, 21}, 13},
        {"Free", {472, 180, 45, 21}, 13},
    };
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = rig.in<QWidget>(w, c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.place);
        EXPECT_EQ(control->font().pixelSize(), c.fontPixels);
        EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor);
    }
    // These figures add up to 510 although the roster holds eight entries, so they are not counted
    // from the file.
    EXPECT_EQ(rig.in<QLabel>(w, "stats")->text(), "Lab:324  Con :160  Othr:26");
    EXPECT_EQ(rig.in<QLabel>(w, "Label2")->text(), "You have killed:");
    EXPECT_EQ(rig.in<QListWidget>(w, "ListBox1")->count(), 8);
    EXPECT_EQ(rig.in<QListWidget>(w, "ListBox2")->count(), 0);
    EXPECT_EQ(rig.shootout->timer()->interval(), 55);
    EXPECT_FALSE(rig.shootout->timer()->isActive());  // not before the first paint
}

TEST(GalleryWindow, SniperOpensTheGalleryWhoseTimerRunsOnlyWhileItIsSeen)
{
    GamesRig rig;
    auto pet = std::make_unique<PetWindow>(
        PetServices{rig.random, rig.clock, rig.effects, rig.effects, {rig.dir / "pimbo.INI", rig.dir / "install"}});
    // Only the gallery's timer matters here, so the pet's own ticks are kept from adding draws to
    // the shared random source.
    pet->lifeTimer()->stop();
    pet->messageTimer()->stop();
    pet->setGallery(rig.shootout.get());

    QTest::mouseClick(rig.in<QAbstractButton>(pet.get(), "MP"), Qt::LeftButton);
    EXPECT_TRUE(rig.shootout->isVisible());
    EXPECT_TRUE(rig.shootout->timer()->isActive());
    // The flag is already cleared when the click returns, so the first paint has happened and the
    // timer was allowed to start.
    EXPECT_FALSE(rig.shootout->game().firstPaint);
    // The roster list mirrors the game's order after the first target came on.
    auto* roster = rig.in<QListWidget>(rig.shootout.get(), "ListBox1");
    EXPECT_EQ(roster->item(0)->text().toStdString(), rig.shootout->game().roster().front());

    rig.shootout->close();  // closing only hides it
    EXPECT_FALSE(rig.shootout->isVisible());
    EXPECT_FALSE(rig.shootout->timer()->isActive());

    // An hour later the missed ticks are replayed before the window shows.
    rig.clock.advance(3600 * 1000);
    // The number of draws so far is the baseline; the difference after reopening shows how much
    // the game played to catch up.
    const std::size_t drawsBefore = rig.random.bounds().size();
    QTest::mouseClick(rig.in<QAbstractButton>(pet.get(), "MP"), Qt::LeftButton);
    EXPECT_TRUE(rig.shootout->timer()->isActive());
    // An hour is 3,600,000 ms, which at 55 ms a tick makes 65,454 whole ticks. At four draws or
    // more for each, that is at least 261,816 draws.
    EXPECT_GE(rig.random.bounds().size() - drawsBefore, 4u * (3600 * 1000 / 55));
    EXPECT_EQ(rig.in<QLabel>(rig.shootout.get(), "stats")->text().toStdString(),
              rig.shootout->game().stats());
    // Catching up reorders the roster many times, so each row is compared, not just the first.
    for (int i = 0; i < roster->count(); ++i)
        EXPECT_EQ(roster->item(i)->text().toStdString(), rig.shootout->game().roster()[i]);
    // Unhooks the gallery before either window is destroyed.
    pet->setGallery(nullptr);
}

TEST(GalleryWindow, OnlyClicksOnTheFreeAreaShootAndADoubleClickShootsOnce)
{
    GamesRig rig;
    // The hit sound needs a file under this name; the fake player only logs the call, so the
    // contents do not matter.
    rig.dir.write("install/hit1.pbx", "RIFF");
    rig.shootout->show();
    // With the timer stopped the sprite stays where the test puts it and cannot move from under
    // the click.
    rig.shootout->timer()->stop();
    Shootout& game = rig.shootout->game();
    game.MBSprite1.setPlace(300, 60);  // out from behind the obituary list
    // Sixteen pixels in and down from the sprite's corner at (300, 60), so the click lands on the
    // figure.
    const QPoint figure(316, 76);

    QWidget* label = rig.in<QWidget>(rig.shootout.get(), "Label2");
    QTest::mouseMove(label, QPoint(5, 5));
    // The label covers this part of the window and takes the click, so the gun stays armed and
    // nothing is played.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(game.armed);
    EXPECT_TRUE(rig.effects.log.empty());

    QTest::mouseMove(rig.shootout.get(), figure);
    QTest::mouseDClick(rig.shootout.get(), Qt::LeftButton, {}, figure);
    // The first press fires and disarms the gun, so the rest of the double click finds it unarmed
    // and the sound is logged once.
    EXPECT_FALSE(game.armed);
    EXPECT_EQ(game.MBSprite1.Currentframe(), 4);
    EXPECT_EQ(std::count(rig.effects.log.begin(), rig.effects.log.end(), "play wait"), 1);
}

// The obituary list has room for nine names; with more, the newest stays in view.
TEST(GalleryWindow, TheObituaryKeepsTheNewestKillInView)
{
    GamesRig rig;
    rig.shootout->show();
    rig.shootout->timer()->stop();
    Shootout& game = rig.shootout->game();
    auto* obituary = rig.in<QListWidget>(rig.shootout.get(), "ListBox2");
    for (int kill = 1; kill <= 12; ++kill) {
        SCOPED_TRACE(kill);
        game.MBSprite1.setPlace(300, 60);
        game.shot(316, 76);
        game.BANG();
        game.Timer1Timer();  // the kill goes on the list
        ASSERT_EQ(obituary->count(), kill);
        QApplication::processEvents();
        const QRect newest = obituary->visualItemRect(obituary->item(kill - 1));
        EXPECT_TRUE(obituary->viewport()->rect().contains(newest))
            << newest.y() << " in " << obituary->viewport()->height();
    }
    EXPECT_GT(obituary->verticalScrollBar()->value(), 0);
}

// The window paints only what changed, an escape or a kill only where the
// figure went since the last one; what the screen shows is still, after every
// tick, what painting the whole window afresh shows.
TEST(GalleryWindow, TheScreenShowsTheWholeWindowAfterEveryTickEscapeAndKill)
{
    GamesRig rig;
    rig.shootout->show();
    rig.shootout->timer()->stop();
    QApplication::processEvents();
    Shootout& game = rig.shootout->game();
    auto* roster = rig.in<QListWidget>(rig.shootout.get(), "ListBox1");
    const auto shown = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(rig.shootout->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    int escapes = 0, kills = 0;
    for (int tick = 0; tick < 60; ++tick) {
        SCOPED_TRACE(tick);
        const std::string target = game.roster().front();
        if (tick % 20 == 10)
            game.MBSprite1.setPlace(Shootout::outerWidth - Shootout::figureSize - 1, game.MBSprite1.PlaceY());
        if (tick % 20 == 15) {
            game.MBSprite1.setPlace(300, 60);
            game.shot(316, 76);
            game.BANG();
        }
        const int killed = game.killCount;
        QMetaObject::invokeMethod(rig.shootout->timer(), "timeout");
        // The lists lay their rows out on a timer of their own, then paint.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        kills += game.killCount - killed;
        escapes += game.killCount == killed && game.roster().front() != target;
        ASSERT_EQ(roster->item(0)->text().toStdString(), game.roster().front());
        ASSERT_EQ(shown(), rig.shootout->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_GE(escapes, 2);
    EXPECT_GE(kills, 2);
}

TEST(GalleryWindow, WithoutRosterOrPictureTheListsAreEmptyAndTheChamberPlain)
{
    GamesRig rig(false);
    rig.shootout->show();
    EXPECT_EQ(rig.in<QListWidget>(rig.shootout.get(), "ListBox1")->count(), 0);
    EXPECT_EQ(rig.free1->list()->count(), 0);
    EXPECT_EQ(rig.shootout->game().surface.pixel(300, 150), Shootout::windowColour);
    // A tick with an empty roster has no member to bring on and must simply return.
    rig.shootout->game().Timer1Timer();
    rig.form3->show();
    rig.form3->runner().Timer1Timer(DesktopMpWindow::desktop());
    // With entries to choose from, this tick would have selected row 0; with none, the selection
    // stays at -1.
    EXPECT_EQ(rig.free1->chooser().selected(), -1);
}

TEST(DesktopMpWindow, IsASmallTopWindowOfItsOwnThatTakesNoFocus)
{
    GamesRig rig;
    QWidget* w = rig.form3.get();
    EXPECT_EQ(w->size(), QSize(15, 32));
    EXPECT_EQ(w->pos(), QPoint(312, 160));
    const Qt::WindowFlags flags = w->windowFlags();
    // A window of its own, not one of the pet's tool windows, which a
    // desktop may hide or lift with his (kept out of the taskbar once shown).
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(rig.form3->timer()->interval(), 100);
    EXPECT_FALSE(rig.form3->timer()->isActive());  // hidden: no ticks
}

TEST(DesktopMpWindow, FreeShowsTheFigureAndTheChooserWhoseButtonsOnlyHideIt)
{
    GamesRig rig;
    // The figure and the chooser are not shown by the test itself: the single click on Free must
    // bring up both.
    rig.shootout->show();
    QTest::mouseClick(rig.in<QAbstractButton>(rig.shootout.get(), "Free"), Qt::LeftButton);
    EXPECT_TRUE(rig.form3->isVisible());
    EXPECT_TRUE(rig.form3->timer()->isActive());
    EXPECT_TRUE(rig.free1->isVisible());
    EXPECT_EQ(rig.free1->windowTitle(), "Free your member");
    EXPECT_EQ(rig.free1->size(), QSize(518, 109));
    EXPECT_EQ(rig.free1->pos(), QPoint(142, 441));
    EXPECT_EQ(rig.in<QWidget>(rig.free1.get(), "ListBox1")->geometry(), QRect(12, 4, 505, 73));
    EXPECT_EQ(rig.in<QWidget>(rig.free1.get(), "Free")->geometry(), QRect(56, 80, 117, 21));
    EXPECT_EQ(rig.in<QWidget>(rig.free1.get(), "Cancel")->geometry(), QRect(348, 80, 121, 21));

    // No selection: the next tick selects the first entry, in the list too.
    rig.form3->runner().Timer1Timer(DesktopMpWindow::desktop());
    EXPECT_EQ(rig.free1->list()->currentRow(), 0);

    // A Labour member chosen, then Cancel: the selection stays, the figure turns red.
    QListWidget* list = rig.free1->list();
    // The click goes to the viewport because item rectangles are given in its coordinates and it
    // is the widget that receives the list's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    QTest::mouseClick(rig.in<QAbstractButton>(rig.free1.get(), "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(rig.free1->isVisible());
    EXPECT_EQ(rig.free1->chooser().selected(), 3);
    // The figure takes up the new selection on its next tick, not at the moment of the click in
    // the list.
    rig.form3->runner().Timer1Timer(DesktopMpWindow::desktop());
    EXPECT_EQ(rig.form3->runner().mp.Currentframe(), 2);

    rig.free1->show();
    // Free does here just what Cancel did: it hides the chooser and leaves row 3 selected.
    QTest::mouseClick(rig.in<QAbstractButton>(rig.free1.get(), "Free"), Qt::LeftButton);
    EXPECT_FALSE(rig.free1->isVisible());
    EXPECT_EQ(rig.free1->chooser().selected(), 3);
}

TEST(DesktopMpWindow, ARightButtonReleaseOpensTheChooserALeftOneDoesNot)
{
    GamesRig rig;
    rig.form3->show();
    // Makes sure the chooser is hidden at the start, so that seeing it later can only be the work
    // of the right button.
    rig.free1->hide();
    QTest::mousePress(rig.form3.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(rig.form3.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(rig.free1->isVisible());
    QTest::mousePress(rig.form3.get(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(rig.form3.get(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rig.free1->isVisible());
}

TEST(DesktopMpWindow, ADoubleClickKillsAndHidesIt)
{
    GamesRig rig;
    // As with the gallery's hit, a placeholder file is enough for the fake player to log the shot.
    rig.dir.write("install/laser.pbx", "RIFF");
    rig.form3->show();
    QTest::mouseDClick(rig.form3.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(rig.form3->isVisible());
    EXPECT_EQ(rig.form3->size(), QSize(15, 32));
    // Hiding stops the ticks as well, so a killed figure does not go on wandering unseen.
    EXPECT_FALSE(rig.form3->timer()->isActive());
    EXPECT_EQ(rig.effects.log.back(), "close");
}

TEST(DesktopMpWindow, FreedAgainAfterAKillHeIsAliveInHisFirstPicture)
{
    GamesRig rig;
    rig.dir.write("install/laser.pbx", "RIFF");
    rig.shootout->show();
    rig.form3->show();
    rig.form3->runner().Timer1Timer(DesktopMpWindow::desktop());  // takes the first MP
    rig.form3->runner().Timer1Timer(DesktopMpWindow::desktop());  // draws him
    // Taken before the kill as the reference picture; two ticks were needed, one to choose the
    // member and one to draw him.
    const QImage alive = rig.form3->grab().toImage();
    QTest::mouseDClick(rig.form3.get(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(rig.form3->isVisible());

    // Freed again at once, before any tick: the first paint shows him alive.
    QTest::mouseClick(rig.in<QAbstractButton>(rig.shootout.get(), "Free"), Qt::LeftButton);
    ASSERT_TRUE(rig.form3->isVisible());
    // Compares the images pixel by pixel, so any trace of the killed figure left in the first
    // paint fails the test.
    EXPECT_EQ(rig.form3->grab().toImage(), alive);
}

TEST(DesktopMpWindow, ShowingItAgainFirstReplaysTheDriftItMissed)
{
    GamesRig rig;
    rig.form3->runner().driftX = 7;
    // The timer's interval is 100 ms, so 1000 ms hide ten ticks. At 7 pixels each the figure
    // drifts 70, from 312 to 382.
    rig.clock.advance(1000);  // ten ticks since start-up
    rig.form3->show();
    EXPECT_EQ(rig.form3->runner().left, 312 + 70);
    // The window itself must have moved along with the runner's position; with no vertical drift
    // set, y stays at 160.
    EXPECT_EQ(rig.form3->pos(), QPoint(312 + 70, 160));
}

} // namespace
} // namespace pm
