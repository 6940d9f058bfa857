// Boxes that the pet window opens go beside it where the screen has room, and
// over it, as little as they can, only where it has not.
#include "ForumDialog.h"
#include "PetWindow.h"
#include "platform/Placement.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(Placement, ABoxGoesBesideTheWindowWhereTheScreenHasRoomElseCoversItTheLeast)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize box(400, 150);
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    const Case cases[] = {
        {"right of it, tops level", {500, 300, 181, 412}, {689, 300}},
        {"left of it when the right is short", {1000, 300, 181, 412}, {592, 300}},
        {"below when neither side has room", {0, 100, 1200, 300}, {0, 408}},
        {"above when only the top has room", {0, 600, 1200, 424}, {0, 442}},
        {"beside, pulled up to stay on the screen", {500, 950, 181, 74}, {689, 874}},
        {"over it, covering the least, where nothing has room", {100, 100, 1000, 824}, {100, 874}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = besidePosition(box, c.window, screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(screen.contains(QRect(at, box)));
    }
}

TEST(Placement, AScreenThatDoesNotStartAtTheOriginIsKeptTo)
{
    // The second monitor's free area, right of a first one 1920 wide.
    const QRect screen(1920, 30, 1024, 738);
    const QPoint at = besidePosition({417, 240}, {2600, 100, 181, 412}, screen);
    EXPECT_EQ(at, QPoint(2175, 100));  // left of the window: the right has 163 pixels
}

// The resurrection question, the save question and the forum open beside the
// pet, where the pet's death pose or his answer stays in sight.
TEST(Placement, ThePetsBoxesOpenBesideHim)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nsounds=0\n");
    test::ScriptedRandom random;
    random.allowUnscripted(3);
    test::FixedClock clock;
    test::FakePlayer effects, music;
    PetWindow pet(PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
    pet.lifeTimer()->stop();
    pet.messageTimer()->stop();
    ForumDialog forum;
    pet.setCompanions({nullptr, &forum, nullptr, nullptr});
    pet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pet));
    const QRect screen = pet.screen()->availableGeometry();
    // Room on his right for the widest box, the forum, which in the screen's
    // centre would cover him.
    pet.move(screen.topLeft() + QPoint(100, 0));
    ASSERT_GE(screen.width(), 100 + pet.frameGeometry().width() + 8 + 417) << "too small a screen";

    // Where the open box stands, then closes it.
    QRect opened;
    const auto lookAndClose = [&opened] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        opened = box->frameGeometry();
        if (auto* question = qobject_cast<QMessageBox*>(box))
            question->button(QMessageBox::No)->click();
        else
            qobject_cast<QDialog*>(box)->reject();
    };
    const std::function<void()> openers[] = {
        [&] { pet.askYesNo("Message Box", "Your Pimbo Ploxby has died.  Do you wish to resurrect him?"); },
        [&] { pet.confirm("Pocketmin", "Pocketmin could not save Pimbo Ploxby. Quit without saving?"); },
        [&] { QTest::mouseClick(pet.findChild<QAbstractButton*>("Button8"), Qt::LeftButton); },
    };
    for (const auto& open : openers) {
        opened = QRect();
        QTimer::singleShot(0, lookAndClose);
        open();
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_FALSE(opened.intersects(pet.frameGeometry()))
            << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height();
        EXPECT_TRUE(screen.contains(opened));
    }
}

} // namespace
} // namespace pm
