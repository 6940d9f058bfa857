// Boxes that the pet window opens go beside it where the screen has room, and
// over it, as little as they can, only where it has not. His own place: kept
// in the settings file, restored inside a screen that is there, and changed by
// dragging him by his picture.
#include "ForumDialog.h"
#include "PetWindow.h"
#include "services/Placement.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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
    // The gap to the window is 8 pixels. Right: 500 + 181 + 8 = 689. Left: 1000 - 400 - 8 = 592,
    // as only 99 pixels are free on the right. Below: 100 + 300 + 8 = 408. Above: 600 - 150 - 8 =
    // 442. Pulled up: 1024 - 150 = 874. In the last case no side has the room, and a box at 874
    // covers 50 rows of a window that ends at 924.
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
    // The window ends at 2600 + 181 = 2781 and the screen at 1920 + 1024 = 2944, which leaves too
    // little for a box 417 wide. On the left it starts at 2600 - 417 - 8 = 2175, still right of
    // the screen's edge at 1920.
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
    // 100 is the pet's distance from the left edge, 8 the gap and 417 the width of the forum. On a
    // smaller screen a box would have to cover him, so the test says so here and goes no further.
    ASSERT_GE(screen.width(), 100 + pet.frameGeometry().width() + 8 + 417) << "too small a screen";

    // Where the open box stands, then closes it.
    QRect opened;
    // Runs from a zero timer inside the open box's event loop. It must close the box in either
    // case, since the call that opened it does not return before that.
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
        // Emptied before each round, so that the place of the last box cannot pass for that of one
        // that did not open.
        opened = QRect();
        QTimer::singleShot(0, lookAndClose);
        open();
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_FALSE(opened.intersects(pet.frameGeometry()))
            << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height();
        EXPECT_TRUE(screen.contains(opened));
    }
}

TEST(RememberedPlace, IsTwoIntegersOrNothing)
{
    // Blanks and signs are accepted around whole numbers. 99999999999 does not fit a 32-bit int;
    // 2000000 does, and is refused all the same, so a coordinate has a limit of its own below
    // that.
    const std::pair<const char*, std::optional<QPoint>> cases[] = {
        {"120,340", QPoint(120, 340)},
        {" -8 , 12 ", QPoint(-8, 12)},
        {"+5,6", QPoint(5, 6)},
        {"", std::nullopt},
        {"120", std::nullopt},
        {"120,", std::nullopt},
        {"a,b", std::nullopt},
        {"1.5,2", std::nullopt},
        {"12,34,56", std::nullopt},
        {"99999999999,0", std::nullopt},
        {"2000000,0", std::nullopt},
    };
    for (const auto& [text, place] : cases)
        EXPECT_EQ(readPlace(text), place) << '"' << text << '"';
    // What is written has to read back as the same point, negative coordinates included, since a
    // screen can lie left of the primary one.
    EXPECT_EQ(readPlace(placeText(QPoint(-30, 1070))), QPoint(-30, 1070));
}

TEST(RememberedPlace, IsRestoredInsideAScreenThatIsThereElseOnThePrimary)
{
    const QSize pet(179, 417);
    const QRect primary(0, 0, 1920, 1040);      // a panel below
    const QRect right(1920, 0, 1280, 1024);     // a second monitor on its right
    struct Case {
        const char* what;
        QPoint remembered;
        std::vector<QRect> screens;
        QPoint placed;
    };
    // QRect::center() rounds down: 1920 by 1040 has its centre at (959, 519) and the pet's 179 by
    // 417 at (89, 208), which puts his corner at (870, 311).
    const QPoint primaryCentre(959 - 89, 519 - 208);  // as a first start centres him
    // The screen that holds the larger part of him decides. At 1900 he has 20 columns on the
    // primary and 159 on the second, so he moves to 1920; at 1800 it is 120 against 59, and he
    // moves back to 1920 - 179 = 1741. Where no part of him is on a screen he is centred, not
    // moved to the nearest edge.
    const Case cases[] = {
        {"inside: where he was", {300, 200}, {primary}, {300, 200}},
        {"partly below the panel: lifted", {300, 900}, {primary}, {300, 1040 - 417}},
        {"partly off the left: moved in", {-50, 10}, {primary}, {0, 10}},
        {"on the second monitor", {2500, 100}, {primary, right}, {2500, 100}},
        {"across both, mostly on the second", {1900, 100}, {primary, right}, {1920, 100}},
        {"across both, mostly on the primary", {1800, 100}, {primary, right}, {1920 - 179, 100}},
        {"the second monitor gone", {2500, 100}, {primary}, primaryCentre},
        {"far off every screen", {-4000, -4000}, {primary, right}, primaryCentre},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredPlace(c.remembered, pet, c.screens), c.placed) << c.what;
}

// A pet window on a settings file of the test's own.
struct PlaceRig {
    explicit PlaceRig(const std::string& ownKeys)
    {
        // The keys given are appended last, so they land in the [Pocketmin] section; each must end
        // with its own line break.
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nsounds=0\n[Pocketmin]\ncaptions=0\n" + ownKeys);
        random.allowUnscripted(3);
        pet = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        pet->lifeTimer()->stop();
        pet->messageTimer()->stop();
    }
    // The same arithmetic as a first start uses, taken from the real screen and the window without
    // its frame, so the tests hold for any screen size.
    QPoint centre() const
    {
        return QGuiApplication::primaryScreen()->availableGeometry().center() - pet->rect().center();
    }
    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects, music;
    std::unique_ptr<PetWindow> pet;
};

// The inner blocks end the life of one window, with its folder, before the next is built.
TEST(RememberedPlace, PutsHimWhereHeWasLeftAndAnUnreadableOneIsSaidOnce)
{
    {
        PlaceRig rig("place=30,40\n");
        EXPECT_EQ(rig.pet->pos(), QPoint(30, 40));
    }
    {
        PlaceRig rig("");
        EXPECT_EQ(rig.pet->pos(), rig.centre()) << "a first start opens in the centre";
    }
    {
        PlaceRig rig("place=90000,40\n");
        EXPECT_EQ(rig.pet->pos(), rig.centre()) << "a screen that is gone";
    }
    testing::internal::CaptureStderr();
    // The complaint is written while the window is being built. The optional lets that happen
    // inside the capture and keeps the rig alive for the checks after it.
    std::optional<PlaceRig> rig;
    rig.emplace("place=over there\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig->pet->pos(), rig->centre());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("over there"), std::string::npos) << said;
}

TEST(RememberedPlace, AMoveIsWrittenToHisOwnSectionAndNothingElseChanges)
{
    PlaceRig rig("place=30,40\n");
    rig.pet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.pet.get()));
    const std::string before = rig.dir.read("pimbo.INI");
    rig.pet->keepPlace();
    EXPECT_EQ(rig.dir.read("pimbo.INI"), before) << "he has not moved";
    rig.pet->move(210, 120);
    rig.pet->keepPlace();
    std::string expected = before;
    // The expected file is the old one with just the 11 characters of "place=30,40" replaced, so a
    // change to any other byte, order and line breaks included, fails the comparison.
    expected.replace(expected.find("place=30,40"), 11, "place=210,120");
    EXPECT_EQ(rig.dir.read("pimbo.INI"), expected);
}

// Hidden and shown again (his menu, his quiet), he is where he was.
TEST(RememberedPlace, HideAndShowKeepHimWhereHeWas)
{
    PlaceRig rig("");
    rig.pet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.pet.get()));
    // A place of its own, away from where he opened, so that a show() which centred him again
    // would be noticed.
    rig.pet->move(140, 90);
    const QPoint before = rig.pet->pos();
    rig.pet->hide();
    rig.pet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.pet.get()));
    EXPECT_EQ(rig.pet->pos(), before);
}

// Offscreen there is no window manager to move him: he follows the pointer.
TEST(Dragging, APressOnHisPictureThatMovesDragsHimAndAClickDoesNot)
{
    PlaceRig rig("place=100,100\n");
    rig.pet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.pet.get()));
    PetWindow& pet = *rig.pet;
    // Sends the mouse event straight to the widget. A move carries no button of its own, only
    // those held down, as Qt's real move events do.
    const auto send = [](QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    struct Case {
        const char* what;
        const char* target;  // nullptr: his picture
        QPoint from, by;
        QPoint moved;
    };
    // Far enough that even half the way counts as a drag: with a start distance of 10 it is 40,
    // and half of it is 20.
    const int far = QApplication::startDragDistance() + 30;
    const Case cases[] = {
        {"a click on his picture", nullptr, {30, 120}, {0, 0}, {0, 0}},
        {"a twitch shorter than a drag", nullptr, {30, 120}, {1, 0}, {0, 0}},
        {"a drag of his picture", nullptr, {30, 120}, {far, 12}, {far, 12}},
        {"a drag by the title strip", "Image1", {40, 10}, {-far, 5}, {-far, 5}},
        {"a press on a button that moves", "Button2", {10, 10}, {far, far}, {0, 0}},
    };
    for (const Case& c : cases) {
        QWidget* target = c.target ? pet.findChild<QWidget*>(QString::fromLatin1(c.target)) : &pet;
        ASSERT_NE(target, nullptr) << c.what;
        const QPoint start = pet.pos();
        send(target, QEvent::MouseButtonPress, c.from, Qt::LeftButton);
        const QPoint halfway = c.from + c.by / 2;
        send(target, QEvent::MouseMove, halfway, Qt::LeftButton);
        // Positions are relative to the target, which travels with the window, so the distance
        // already moved is taken off. If half of a drag by (40, 12) has carried him (20, 6), the
        // pointer is sent to from + (20, 6), which on the screen is (40, 12) from the press.
        send(target, QEvent::MouseMove, c.from + c.by - (pet.pos() - start), Qt::LeftButton);
        send(target, QEvent::MouseButtonRelease, c.from + c.by - (pet.pos() - start), Qt::NoButton);
        EXPECT_EQ(pet.pos() - start, c.moved) << c.what;
    }
}

} // namespace
} // namespace pm
