// The pet window on Qt's offscreen platform: every control where the layout
// puts it, and the real buttons running their handlers.
#include "PetWindow.h"
#include "SpeechWindow.h"
#include "Backdrop.h"
#include "ForumDialog.h"
#include "SponsorDialog.h"
#include "platform/IniFile.h"
#include "support/Fakes.h"

#include <QDialog>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm {
namespace {

// A pet window on a settings file of the test's own, with scripted random numbers, a fixed clock
// and fake players. Both timers are stopped, so a tick comes only when a test calls anim() itself.
// Members are destroyed in reverse order: the window, declared last, goes before the fakes and the
// folder it was built from.
struct WindowRig {
    WindowRig()
    {
        // Later tests read these figures back: health=80 is the 80% that the health button
        // announces, and sounds=0 is what makes a tick untick the music box.
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\npopular=10\nhunger=40\nselfsuf=0\n"
                               "social=0\nenvironment=0\neurope=0\ngeneral=0\neconomic=0\n"
                               "defence=0\nsounds=0\n");
        std::filesystem::create_directories(dir / "install");
        random.allowUnscripted(7);
        window = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        // Tests wait with qWait and open dialogs, and both serve the event loop; a running timer
        // could then change the pet between a click and its check.
        window->lifeTimer()->stop();
        window->messageTimer()->stop();
    }
    // Searches the whole tree of children by object name and type, and gives nullptr when either
    // does not match.
    template <class T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects, music;
    std::unique_ptr<PetWindow> window;
};

TEST(PetWindow, HasEveryControlWhereTheLayoutPutsIt)
{
    WindowRig rig;
    // A null caption marks a control whose text is not compared; an empty one still demands a
    // button, with no text on it. An empty hint demands that there is no tooltip.
    struct Expected {
        const char* name;
        QRect place;
        const char* caption;
        const char* hint;
    };
    // Some places reach past the window: Image1 is 177 wide in a window of 173, Button10 starts at
    // -4, and the row at 352 with a height of 37 ends at 389, one pixel below 388.
    const Expected controls[] = {
        {"Button1", {116, 352, 57, 37}, "Punch", ""},
        {"Button2", {64, 312, 53, 41}, "Food", ""},
        {"Image1", {0, 0, 177, 25}, nullptr, ""},
        {"Image2", {0, 264, 65, 49}, nullptr, "Click here for Governmental Job Generator"},
        {"VOICE", {0, 208, 177, 57}, nullptr, ""},
        {"Button4", {120, 264, 21, 17}, "P", "Show pimbo's popularity"},
        {"SpeedButton1", {64, 264, 33, 17}, nullptr, "Vote for Pimbo's statements"},
        {"SpeedButton2", {140, 264, 33, 17}, nullptr, "Vote against Pimbo's statements"},
        {"checkbox1", {132, 0, 25, 17}, "", "Music on/off"},
        {"frnt", {116, 0, 17, 17}, " ", "Keep Pimbo at the front?"},
        {"Button5", {156, 0, 17, 17}, "?", "Help"},
        {"Button6", {96, 264, 25, 17}, "H", "Show Pimbo's health"},
        {"Button7", {116, 312, 57, 41}, "Football", "Play football with Pimbo"},
        {"Button8", {64, 280, 53, 33}, "Forum", "Enter Pimbo's People's Policy forum"},
        {"Button9", {116, 280, 57, 33}, "Alcohol", ""},
        {"Button10", {-4, 292, 69, 21}, "Sponsor", ""},
        {"laser", {80, 352, 37, 37}, "laser", ""},
        {"bomb", {40, 352, 41, 37}, "bomb", ""},
        {"Dump", {0, 352, 41, 37}, "Dump", ""},
        {"MP", {0, 332, 65, 21}, "Sniper", ""},
        {"spch", {0, 312, 65, 21}, "Speech", ""},
    };
    EXPECT_EQ(rig.window->windowTitle(), "Pocketmin");
    EXPECT_EQ(rig.window->size(), QSize(173, 388));
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = rig.find<QWidget>(c.name);
        // A missing control ends the test here, since the checks below would go through a null
        // pointer; a wrong place or hint is only noted, under the control's name, and the loop
        // goes on.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.place);
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.hint));
        if (c.caption) {
            auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromLatin1(c.caption));
        }
    }
    EXPECT_FALSE(rig.find<QCheckBox>("frnt")->isChecked());
    EXPECT_FALSE(rig.find<QCheckBox>("checkbox1")->isChecked());
    // stop() leaves a timer's interval as it was, so the rates can be read although the rig has
    // stopped the window's timers.
    EXPECT_EQ(rig.find<QTimer>("Timer1")->interval(), 300);
    EXPECT_EQ(rig.find<QTimer>("Timer2")->interval(), 3000);
}

TEST(PetWindow, StartUpShowsTheGreetingOnBlack)
{
    WindowRig rig;
    auto* voice = rig.find<QLabel>("VOICE");
    // Compared with the pet's own line, not with a fixed sentence, so the test does not depend on
    // which greeting was chosen. The check after it keeps two empty strings from passing as equal.
    EXPECT_EQ(voice->text().toStdString(), rig.window->pet().voiceLine.str());
    EXPECT_FALSE(voice->text().isEmpty());
    EXPECT_EQ(voice->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(rig.window->pet().health, 80);  // loaded from the settings file
}

// One pet takes the whole series of clicks, so the order counts: health and popularity are read
// out while they still hold the loaded values, before the food and the laser change them.
TEST(PetWindow, ButtonsRunTheirHandlers)
{
    WindowRig rig;
    Ploxby& pet = rig.window->pet();
    auto* voice = rig.find<QLabel>("VOICE");

    QTest::mouseClick(rig.find<QAbstractButton>("Button6"), Qt::LeftButton);
    // The apostrophe is the typographic U+2019; a plain one would make the comparison fail.
    EXPECT_EQ(voice->text(), "PIMBO\u2019S HEALTH NOW STANDS AT 80%");
    QTest::mouseClick(rig.find<QAbstractButton>("Button4"), Qt::LeftButton);
    EXPECT_EQ(voice->text(), "PIMBO\u2019S POPULARITY NOW STANDS AT 60%");

    // Kept before the click so that the change is checked, one point for the food, whatever the
    // popularity stood at.
    const int popular = pet.popular;
    QTest::mouseClick(rig.find<QAbstractButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(pet.popular, popular + 1);
    EXPECT_TRUE(pet.MBSprite1.CurrentPose() == Pose::handToMouth
                || pet.MBSprite1.CurrentPose() == Pose::handsToMouth);

    // Read after the food, so anything that did to health does not count here: the laser alone has
    // to cost 10.
    const int health = pet.health;
    QTest::mouseClick(rig.find<QAbstractButton>("laser"), Qt::LeftButton);
    EXPECT_EQ(pet.health, health - 10);
    EXPECT_EQ(pet.MBSprite1.CurrentPose(), Pose::weaponHit);
    EXPECT_EQ(pet.MBSprite1.Currentframe(), 1);

    QTest::mouseClick(rig.find<QAbstractButton>("Button7"), Qt::LeftButton);
    EXPECT_TRUE(pet.ballInPlay);

    QTest::mouseClick(rig.find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(voice->text(), "You can\u2019t vote on that!");
}

TEST(PetWindow, TheMusicBoxIsUntickedWhileSoundsAreOff)
{
    WindowRig rig;
    auto* box = rig.find<QCheckBox>("checkbox1");
    // setChecked() changes the box without a click, so musicBox() has to follow the state of the
    // box and cannot rely on the clicked signal.
    box->setChecked(true);
    EXPECT_TRUE(rig.window->pet().musicBox());
    rig.window->pet().anim();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(rig.music.log.empty());  // sounds off: the music is never touched
}

TEST(PetWindow, ForumDialogStoresTheIdeaTypedOnOk)
{
    WindowRig rig;
    ForumDialog forum;
    // Companions are given by position: the forum is second here, and in the tests below the
    // sponsor is fourth and the speech window fifth. The others stay null.
    rig.window->setCompanions({nullptr, &forum, nullptr, nullptr});
    // Queued before the click because the click on Button8 does not return until the dialog is
    // closed. The zero timer fires inside the dialog's own event loop, types the idea and presses
    // the button that ends it.
    QTimer::singleShot(0, &forum, [&] {
        QTest::keyClicks(forum.edit(), "Free pies for pensioners");
        QTest::mouseClick(forum.findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
    });
    QTest::mouseClick(rig.find<QAbstractButton>("Button8"), Qt::LeftButton);
    IniFile ini(rig.dir / "pimbo.INI");
    // The first idea is stored under key 0 and "number" then reads 0, so it is not a count of the
    // ideas. The default of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(ini.ReadString("general", "0", ""), "Free pies for pensioners");
    EXPECT_EQ(ini.ReadInteger("general", "number", -1), 0);
    EXPECT_TRUE(forum.edit()->text().isEmpty());
}

TEST(PetWindow, SponsorDialogListsEverySponsorAndKeepsTheChoice)
{
    WindowRig rig;
    SponsorDialog sponsor;
    rig.window->setCompanions({nullptr, nullptr, nullptr, &sponsor});
    // Asserted before the rows are used, since item(10) is a null pointer in a list too short for
    // it. The space at the end of "Wired " is part of the expected text.
    ASSERT_EQ(sponsor.list()->count(), 36);
    EXPECT_EQ(sponsor.list()->item(10)->text(), "Wired ");
    const int drunk = rig.window->pet().drunkenness;
    QTimer::singleShot(0, &sponsor, [&] {
        sponsor.list()->setCurrentRow(2);  // Guinness
        sponsor.accept();
    });
    QTest::mouseClick(rig.find<QAbstractButton>("Button10"), Qt::LeftButton);
    EXPECT_EQ(rig.window->pet().drunkenness, drunk + 6);
    // The second opening selects nothing, yet the sponsor of row 2 counts again: 6 for the first
    // acceptance and 6 for this one make the 12 expected below.
    QTimer::singleShot(0, &sponsor, [&] { sponsor.accept(); });  // closed untouched: again
    QTest::mouseClick(rig.find<QAbstractButton>("Button10"), Qt::LeftButton);
    EXPECT_EQ(rig.window->pet().drunkenness, drunk + 12);
}

TEST(PetWindow, SpeechButtonTurnsTheSpeechOnAndOffAndSaysSo)
{
    WindowRig rig;
    SpeechWindow speechmaker(rig.random, rig.clock, rig.dir / "install");
    rig.window->setCompanions({nullptr, nullptr, nullptr, nullptr, &speechmaker});
    auto* spch = rig.find<QAbstractButton>("spch");
    QTest::mouseClick(spch, Qt::LeftButton);
    EXPECT_EQ(spch->text(), "Shut up!");
    // The state is held in two places, the check box of the speech window and the speech itself,
    // and one press of the button has to set both.
    EXPECT_TRUE(speechmaker.sp()->isChecked());
    EXPECT_TRUE(speechmaker.speech().sp());
    QTest::mouseClick(spch, Qt::LeftButton);
    EXPECT_EQ(spch->text(), "Speech");
    EXPECT_FALSE(speechmaker.speech().sp());
    EXPECT_FALSE(speechmaker.isVisible());
}

// --- the end of the run -------------------------------------------------------------------

// Counts the close events a window is sent.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    // Returns false so that the event still goes on to the window, which handles it as it would
    // without the counter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

// Runs the application's event loop until the program ends, or fails after
// ten seconds.
int runUntilTheEnd()
{
    // A local timer, so it is destroyed on return and cannot fire in a later test. When it does
    // fire, the exit code of 2 also fails the callers, which expect 0.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        QCoreApplication::exit(2);
    });
    guard.start(10000);
    return QApplication::exec();
}

// Answers the next message box to open with the given button.
void answerNextBox(QMessageBox::StandardButton button)
{
    // Must be called straight before the box is opened. The zero timer fires on the next pass of
    // an event loop, and that has to be the box's own; in an earlier loop there is no modal widget
    // yet, the assertion fails and the box is left unanswered.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    });
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other. An event sent to a child
        // widget is not counted on its parent, so the strip and the window can be told apart.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A life tick that moves the pet repaints his cell and no more: the bar's top
// rows lie under the title strip, which then has nothing to paint again.
TEST(PetWindow, ALifeTickRepaintsThePetButNotTheTitleStripOverTheBar)
{
    WindowRig rig;
    rig.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get()));
    // Lets the paints of the first showing pass before the counters are installed.
    QTest::qWait(50);

    PaintCounter strip, window;
    rig.find<QWidget>("Image1")->installEventFilter(&strip);
    rig.window->installEventFilter(&window);
    for (int tick = 0; tick < 5; ++tick) {
        // The pet is put at 0, 9, 18, 27 and 36, so that his picture differs from one tick to the
        // next; a tick that changed no pixel would give nothing to repaint.
        rig.window->pet().petX = static_cast<int16_t>(tick * 9);
        rig.window->pet().anim();
        // Serves the event loop after each tick. Without the wait Qt would merge the five updates
        // into one paint event.
        QTest::qWait(20);
    }
    EXPECT_GE(window.paints, 5);
    EXPECT_EQ(strip.paints, 0);
}

// Only pixels that differ from what the screen shows are repainted: a pet
// drawn again as he was costs no paint.
TEST(PetWindow, RepaintsOnlyWhereTheSurfaceDiffersFromTheScreen)
{
    WindowRig rig;
    rig.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get()));
    QTest::qWait(50);
    PaintCounter window;
    rig.window->installEventFilter(&window);
    PixelBuffer& surface = rig.window->pet().surface;

    struct Case {
        const char* name;
        int x, y;  // a pixel changed before the change is reported; -1 for none
        int paints;
    };
    // The cases run in order on one surface: the third passes only because the second has already
    // brought its pixel to the screen. The reported area covers rows 20 to 79, and the title strip
    // covers rows 0 to 24, so the pixel at row 21 of the last case lies under the strip and costs
    // no paint.
    const Case cases[] = {
        {"drawn again unchanged", -1, -1, 0},
        {"one pixel of the cell changed", 10, 40, 1},
        {"the same pixel reported again", -1, -1, 0},
        {"a pixel under the title strip", 10, 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.paints = 0;
        // Flipping the three colour bytes gives a pixel that is sure to differ from the one
        // before; the top byte is left as it is.
        if (c.x >= 0)
            surface.setPixel(c.x, c.y, surface.pixel(c.x, c.y) ^ 0x00ffffffu);
        rig.window->surfaceChanged({0, 20, 60, 60});
        QTest::qWait(30);
        EXPECT_EQ(window.paints, c.paints);
    }
    // Whatever is repainted for another reason takes the surface as it is.
    surface.setPixel(30, 60, surface.pixel(30, 60) ^ 0x00ffffffu);
    // repaint() paints at once, without waiting for the event loop, and so takes the pixel just
    // changed to the screen. The report that follows finds no difference left.
    rig.window->repaint();
    window.paints = 0;
    rig.window->surfaceChanged({0, 20, 60, 60});
    QTest::qWait(30);
    EXPECT_EQ(window.paints, 0);
}

// Each other window is made once, the first time a handler needs it, never for
// the first frame nor twice; a backdrop never made is not made to be hidden.
TEST(PetWindow, MakesEachCompanionOnceWhenFirstNeeded)
{
    WindowRig rig;
    Backdrop backdrop;
    SponsorDialog sponsor;
    int backdrops = 0, sponsors = 0, others = 0;
    // Counts a request for any window that this test does not expect to be made. The same counter
    // serves help, forum, speech and gallery.
    auto other = [&]() -> QWidget* { ++others; return nullptr; };
    rig.window->setCompanionMakers({
        .help = other,
        .forum = [&]() -> ForumDialog* { ++others; return nullptr; },
        .backdrop = [&] { ++backdrops; return &backdrop; },
        .sponsor = [&] { ++sponsors; return &sponsor; },
        .speech = [&]() -> SpeechWindow* { ++others; return nullptr; },
        .gallery = other,
    });
    rig.window->hideBackdrop();
    EXPECT_EQ(backdrops, 0);
    rig.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get()));
    QTest::qWait(300);
    rig.window->update();
    QTest::qWait(100);
    EXPECT_EQ(backdrops + sponsors + others, 0);
    // The second round is the one that shows the backdrop is kept: made again, it would bring the
    // count to 2.
    for (int i = 0; i < 2; ++i) {
        rig.window->showBackdrop();
        EXPECT_TRUE(backdrop.isVisible());
        rig.window->hideBackdrop();
        EXPECT_FALSE(backdrop.isVisible());
    }
    EXPECT_EQ(backdrops, 1);
    EXPECT_EQ(sponsors + others, 0);
}

// The rig is not used, because here the timers have to run. The pet is loaded dead, with
// health=-1, so the resurrection question opens by itself while a briefing is on.
TEST(PetWindowEnding, ANewsBriefingEndingWhileTheQuestionIsOpenEndsTheProgramWithOneSave)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=-1\npopular=4\nhunger=50\nselfsuf=0\n"
                           "loader=1\nnewsb=1\nsounds=0\n");
    test::ScriptedRandom random;
    random.allowUnscripted(1);
    test::FixedClock clock;
    clock.set(10, 2, 50);
    test::FakePlayer effects, music;
    PetWindow window(PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
    CloseCounter counter;
    window.installEventFilter(&counter);
    window.show();

    // Once the question is open the clock passes the briefing's last minute.
    bool asked = false;
    // A poll every 50 ms. It goes on working while the question is open, because the box's event
    // loop serves timers too. The flag lets the clock be moved once only, from 10:02:50 to
    // 10:03:01.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!asked && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            clock.set(10, 3, 1);
        }
    });
    watch.start(50);
    EXPECT_EQ(runUntilTheEnd(), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(counter.closes, 0) << "the close handler would save a second time";
    // Drops what IniFile holds in memory, so the values below are read from the file. The default
    // of 99 would show a key that was not saved; health still at -1 shows that the question ended
    // without a resurrection.
    IniFile::clearCache();
    const IniFile saved(dir / "pimbo.INI");
    EXPECT_EQ(saved.ReadInteger("pimbo1", "health", 99), -1);
    EXPECT_EQ(saved.ReadInteger("pimbo1", "running", 99), 0);
}

TEST(PetWindowEnding, ARefusedSaveAtCloseAsksAndOnlyYesQuitsWithoutSaving)
{
    WindowRig rig;
    rig.window->show();
    // Takes away the right to write, so that the save at close fails, and leaves the right to
    // read, which the comparisons of the file need.
    std::filesystem::permissions(rig.dir / "pimbo.INI", std::filesystem::perms::owner_read);
    const std::string before = rig.dir.read("pimbo.INI");

    answerNextBox(QMessageBox::No);
    rig.window->close();
    EXPECT_TRUE(rig.window->isVisible());

    // The second close is made from inside the application's event loop, because a request to quit
    // has no effect before exec() has started. The answer is queued within it, so that it meets
    // the new box.
    QTimer::singleShot(0, [&] {
        answerNextBox(QMessageBox::Yes);
        rig.window->close();
    });
    EXPECT_EQ(runUntilTheEnd(), 0);
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_EQ(rig.dir.read("pimbo.INI"), before);
}

// Asked while the user works in another window, the question takes none of
// his keys (the letters of its buttons and the space included) until he
// clicks it; then it answers the keyboard as before.
TEST(PetQuestion, AskedWhileTheUserWorksElsewhereItTakesNoKeyUntilClicked)
{
    WindowRig rig;
    PetWindow& pet = *rig.window;
    pet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pet));
    QWidget user;  // the window the user types into
    user.setGeometry(0, 0, 300, 200);
    user.show();
    user.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&user));
    ASSERT_FALSE(pet.isActiveWindow());

    // Filled in by the queued lambda. If that stops at its assertion the list stays empty, and the
    // comparison after the question fails.
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(box->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        // keyClick hands the event straight to the widget, active or not, so the box itself has to
        // refuse these keys. They go both to the focused button and to the box, since either could
        // answer.
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_Space, Qt::Key_Return, Qt::Key_Y}) {
            QTest::keyClick(focused, key);
            QTest::keyClick(box, key);
        }
        seen.push_back(box->isVisible() ? "open after the keys" : "answered by a stray key");
        // The point (5, 5) is in the margin, away from the buttons: the click only gives the box
        // the keyboard, and the Y after it is the answer.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Y);
    });
    const bool yes = pet.askYesNo("Message Box", "Your Pimbo Ploxby has died.  Do you wish to resurrect him?");
    EXPECT_EQ(seen, std::vector<std::string>{"open after the keys"});
    EXPECT_TRUE(yes);
}

// Asked while the user is at one of the pet's own dialogs (the sponsor's, the
// forum's), the question takes the keyboard at once: the dialog under it
// takes no key until the question is answered, so a question without the
// keyboard would leave the user's keys going nowhere.
TEST(PetQuestion, AskedWhileOneOfThePetsDialogsIsActiveItTakesTheKeyboardAtOnce)
{
    WindowRig rig;
    PetWindow& pet = *rig.window;
    pet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pet));
    QDialog sponsor;  // a dialog of the pet's, a window of its own, open and active
    sponsor.setModal(true);
    sponsor.setGeometry(200, 0, 300, 200);
    sponsor.show();
    sponsor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sponsor));
    ASSERT_EQ(QApplication::activeWindow(), &sponsor);

    // Both start as false, so a lambda that stops early fails the test instead of passing it by
    // default.
    bool keyboardFromTheStart = false, answeredByKey = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        keyboardFromTheStart = !box->testAttribute(Qt::WA_ShowWithoutActivating)
            && !(box->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Y);
        // A button's letter presses it as a short animated click.
        answeredByKey = QTest::qWaitFor([box] { return !box->isVisible(); }, 1000);
        // If the key did not answer, the box is closed with No. Otherwise askYesNo() would go on
        // waiting and the test would hang instead of failing.
        if (!answeredByKey)
            box->done(QMessageBox::No);
    });
    const bool yes = pet.askYesNo("Message Box", "Your Pimbo Ploxby has died.  Do you wish to resurrect him?");
    EXPECT_TRUE(keyboardFromTheStart);
    EXPECT_TRUE(answeredByKey);
    EXPECT_TRUE(yes);
}

} // namespace
} // namespace pm
