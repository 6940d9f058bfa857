// The pet for those who use the keyboard, a screen reader or no sound: Tab
// visits every control in reading order, F1 and Ctrl+Q, the names a screen
// reader reads, the speech label announced, the sign of a counted vote and
// the caption strip of the speech.
#include "Accessibility.h"
#include "AuthorPage.h"
#include "ForumDialog.h"
#include "GalleryWindow.h"
#include "HelpWindow.h"
#include "MpChooser.h"
#include "PetMenu.h"
#include "PetPresence.h"
#include "QuietHoursDialog.h"
#include "PetWindow.h"
#include "SpeechWindow.h"
#include "SponsorDialog.h"
#include "services/DisplayText.h"
#include "settings/IniFile.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace pm {
namespace {

namespace fs = std::filesystem;

// A pet window on a fresh settings folder, the install folder holding what
// the test puts there before the window is made.
struct Rig {
    // pet: keys of the pet's section before the rig's own; more: sections after it.
    explicit Rig(const std::string& pet = "", const std::string& more = "",
                 const std::vector<std::string>& installed = {})
    {
        dir.write("pimbo.INI", "[pimbo1]\n" + pet
                                   + "health=80\npopular=10\nhunger=40\nselfsuf=0\nsounds=0\n" + more);
        fs::create_directories(dir / "install");
        for (const std::string& name : installed)
            fs::copy_file(fs::path(POCKETMIN_SOUNDS_DIR) / name, dir / "install" / fs::path(name).filename());
        random.allowUnscripted(7);
        window = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        window->lifeTimer()->stop();
        window->messageTimer()->stop();
    }
    template <class T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QLabel* voice() const { return find<QLabel>("VOICE"); }
    QLabel* sign() const { return find<QLabel>("voteSign"); }
    QLabel* strip() const { return find<QLabel>("captions"); }
    // Puts a statement on the maroon label, not yet judged.
    void putStatement(int32_t stance = 2)
    {
        Ploxby& pet = window->pet();
        pet.voiceLine = "We will nationalise the weather";
        pet.statementArea = "general";
        pet.statementStance = stance;
        pet.statementJudged = false;
        pet.showVoiceLine(colors::maroon);
    }
    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects, music;
    std::unique_ptr<PetWindow> window;
};

void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QString focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// --- keyboard ----------------------------------------------------------------------------------

TEST(Keyboard, TabVisitsEveryControlOfThePetWindowTopToBottomLeftToRight)
{
    Rig rig;
    showActive(rig.window.get());
    EXPECT_EQ(focused(), "Form1");  // no control wears the focus until the keyboard moves it
    const char* const order[] = {
        "frnt",     "checkbox1", "Button5", "Image2", "SpeedButton1", "Button6", "Button4",
        "SpeedButton2", "Button8", "Button9", "Button10", "spch",   "Button2", "Button7",
        "MP",       "Dump",      "bomb",    "laser",  "Button1",      "frnt",
    };
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), QString::fromLatin1(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focused(), "Button1");
}

TEST(Keyboard, SpaceAndEnterWorkTheFocusedControl)
{
    Rig rig;
    showActive(rig.window.get());
    struct Case {
        const char* control;
        Qt::Key key;
        const char* line;
    };
    const Case cases[] = {
        {"Button6", Qt::Key_Space, "PIMBO`S HEALTH NOW STANDS AT 80%"},
        {"Button4", Qt::Key_Space, "PIMBO`S POPULARITY NOW STANDS AT 60%"},
        {"SpeedButton1", Qt::Key_Space, "You can`t vote on that!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        rig.voice()->setText(QString());
        auto* control = rig.find<QWidget>(c.control);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, c.key);
        EXPECT_EQ(rig.voice()->text(), displayText(c.line));  // shown with a real apostrophe
    }
    // The slogan picture, with Enter and with Space, runs the job generator.
    auto* slogan = rig.find<QWidget>("Image2");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        rig.voice()->setText(QString());
        slogan->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slogan, key);
        EXPECT_FALSE(rig.voice()->text().isEmpty()) << key;
    }
}

TEST(Keyboard, F1OpensHelpAndCtrlQSavesAndCloses)
{
    Rig rig;
    QDialog help;
    int visits = 0;
    QObject::connect(&help, &QDialog::finished, [&] { ++visits; });
    rig.window->setCompanions({&help, nullptr, nullptr, nullptr, nullptr});
    showActive(rig.window.get());

    QTimer::singleShot(0, &help, [&] { help.reject(); });
    QTest::keyClick(rig.window.get(), Qt::Key_F1);
    EXPECT_EQ(visits, 1);

    showActive(rig.window.get());
    rig.window->pet().health = 55;
    QTest::keyClick(rig.window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_EQ(IniFile(rig.dir / "pimbo.INI").ReadInteger("pimbo1", "health", -1), 55);
}

// --- names -------------------------------------------------------------------------------------

QString accessible(QWidget* w, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(text) : QString();
}

TEST(ScreenReader, ThePetWindowsControlsAreNamedForWhatTheyDo)
{
    Rig rig;
    struct Case {
        const char* control;
        const char* name;
        const char* description;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {"frnt", "Keep on top", "Keep Pimbo at the front?", QAccessible::CheckBox},
        {"checkbox1", "Music", "Music on/off", QAccessible::CheckBox},
        {"Button5", "Help", "Help", QAccessible::Button},
        {"Image2", "Government job generator", "Click here for Governmental Job Generator",
         QAccessible::Button},
        {"SpeedButton1", "Vote for", "Vote for Pimbo's statements", QAccessible::Button},
        {"Button6", "Health", "Show Pimbo's health", QAccessible::Button},
        {"Button4", "Popularity", "Show pimbo's popularity", QAccessible::Button},
        {"SpeedButton2", "Vote against", "Vote against Pimbo's statements", QAccessible::Button},
        {"Button7", "Football", "Play football with Pimbo", QAccessible::Button},
        {"Button8", "Forum", "Enter Pimbo's People's Policy forum", QAccessible::Button},
        {"spch", "Speech", "Start or stop Pimbo's endless speech", QAccessible::Button},
        {"Button1", "Punch", "Punch Pimbo; rejects a statement on display", QAccessible::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* w = rig.find<QWidget>(c.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(accessible(w, QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_EQ(accessible(w, QAccessible::Description), QString::fromLatin1(c.description));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->role(), c.role);
    }
    // The speech button is named by its caption, which says what it does now.
    QTest::mouseClick(rig.find<QAbstractButton>("spch"), Qt::LeftButton);
    EXPECT_EQ(accessible(rig.find<QWidget>("spch"), QAccessible::Name), "Speech");
}

// Every control the keyboard reaches in every window has a name that is more
// than a letter, and a description.
TEST(ScreenReader, EveryControlOfEveryWindowHasANameAndADescription)
{
    Rig rig;
    test::TempDir dir;
    dir.write("pimbo.INI", "");
    fs::create_directories(dir / "install");
    test::ScriptedRandom random;
    random.allowUnscripted(3);
    test::FixedClock clock;
    test::FakePlayer effects;
    const GameServices games{random, clock, effects, dir / "install"};
    HelpWindow help(dir / "pimbo.INI");
    ForumDialog forum;
    AuthorPage author(dir / "pimbo.INI");
    SponsorDialog sponsor;
    GalleryWindow gallery(games);
    MpChooser chooser(dir / "install");
    QuietHoursDialog quiet(std::nullopt);
    const std::vector<QWidget*> windows = {rig.window.get(), &help, &forum, &author,
                                           &sponsor, &gallery, &chooser, &quiet};
    int controls = 0;
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->objectName().isEmpty())
                continue;
            // A tab bar is read as its tabs, by their captions.
            if (qobject_cast<QTabBar*>(w))
                continue;
            SCOPED_TRACE((window->objectName() + "/" + w->objectName()).toStdString());
            ++controls;
            EXPECT_GT(accessible(w, QAccessible::Name).trimmed().size(), 1);
            EXPECT_FALSE(accessible(w, QAccessible::Description).isEmpty());
        }
    }
    EXPECT_GE(controls, 19 + 9 + 3 + 6 + 2 + 3 + 3 + 10);
}

TEST(ScreenReader, TheSpeechLabelIsAStatusBarWhoseNewLinesAreAnnounced)
{
    Rig rig;
    auto* voice = rig.window->findChild<LiveLabel*>(QStringLiteral("VOICE"));
    ASSERT_NE(voice, nullptr);
    std::vector<QString> announced;
    QObject::connect(voice, &LiveLabel::announced, [&](const QString& text) { announced.push_back(text); });
    EXPECT_EQ(QAccessible::queryAccessibleInterface(voice)->role(), QAccessible::StatusBar);
    EXPECT_EQ(accessible(voice, QAccessible::Description), "Pimbo says");
    auto* p = rig.find<QAbstractButton>("Button4");

    QTest::mouseClick(p, Qt::LeftButton);
    QTest::mouseClick(p, Qt::LeftButton);  // the readout again is announced again
    Ploxby& pet = rig.window->pet();
    pet.voiceLine = "Time for a cup of tea";
    pet.showVoiceLine();  // a new line is announced...
    pet.showVoiceLine();  // ...and the message tick showing it again is not
    rig.putStatement();

    // The screen reader hears the line as it is shown, with a real apostrophe.
    const std::vector<QString> expected = {"PIMBO\u2019S POPULARITY NOW STANDS AT 60%",
                                           "PIMBO\u2019S POPULARITY NOW STANDS AT 60%", "Time for a cup of tea",
                                           "We will nationalise the weather"};
    EXPECT_EQ(announced, expected);
    // A statement open to a vote says so; the label's text is the screen reader's to read.
    EXPECT_EQ(accessible(voice, QAccessible::Description),
              "Pimbo's policy statement: vote for or against it");
    EXPECT_EQ(accessible(voice, QAccessible::Name), "We will nationalise the weather");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(voice)->textInterface()->text(0, 7), "We will");
}

// --- the sign of a vote --------------------------------------------------------------------

TEST(VoteSign, ACountedVoteShowsAyeOrNoBesideItsButtonForHalfASecond)
{
    struct Case {
        const char* button;
        int32_t selfsuf;
        bool statement;
        const char* sign;  // nullptr: none
        const char* line;  // the Parts' own line, unchanged
    };
    const Case cases[] = {
        {"SpeedButton1", 0, true, "Aye!", "THE AYE`S TO THE RIGHT HAVE IT!"},
        {"SpeedButton2", 0, true, "No!", "THE NO`S TO THE LEFT HAVE IT"},
        {"SpeedButton1", 0, false, nullptr, "You can`t vote on that!"},
        {"SpeedButton2", 0, false, nullptr, "You can`t vote on that!"},
        {"SpeedButton1", 2, true, "Aye!", "THE AYE`S TO THE RIGHT HAVE IT!"},
        {"SpeedButton2", 2, true, nullptr, nullptr},  // the ruler dismisses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " selfsuf " + std::to_string(c.selfsuf));
        Rig rig;
        rig.window->show();
        rig.window->pet().selfsuf = c.selfsuf;
        if (c.statement)
            rig.putStatement();
        auto* button = rig.find<QAbstractButton>(c.button);
        QTest::mouseClick(button, Qt::LeftButton);
        if (c.line) {
            EXPECT_EQ(rig.voice()->text(), displayText(c.line));  // shown with a real apostrophe
        }
        if (!c.sign) {
            EXPECT_FALSE(rig.sign()->isVisible());
            continue;
        }
        ASSERT_TRUE(rig.sign()->isVisible());
        EXPECT_EQ(rig.sign()->text(), QString::fromLatin1(c.sign));
        const QRect at = rig.sign()->geometry();
        EXPECT_EQ(at.left(), button->x());
        EXPECT_EQ(at.bottom() + 1, button->y());  // just above the button
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.sign()->isVisible(); }, 3000));
    }
}

TEST(VoteSign, ShowsWithSoundOnTooWhileTheCrowdIsHeard)
{
    Rig rig("sounds=1\n", "", {"here.pbx"});  // the first of two keys wins
    rig.window->show();
    rig.putStatement();
    bool signDuringSound = false;
    rig.effects.duringPlay = [&] { signDuringSound = rig.sign()->isVisible(); };
    QTest::mouseClick(rig.find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
    EXPECT_TRUE(signDuringSound);
    EXPECT_EQ(rig.sign()->text(), "Aye!");
    EXPECT_EQ(rig.voice()->text(), "We will nationalise the weather");  // the statement stays
}

// --- captions ----------------------------------------------------------------------------------

TEST(Captions, AreOffAtFirstAndTheChoiceIsKeptInPocketminsOwnSection)
{
    {
        Rig rig;
        EXPECT_FALSE(rig.window->captions());
        rig.window->setCaptions(true);
        EXPECT_TRUE(rig.window->captions());
        IniFile ini(rig.dir / "pimbo.INI");
        EXPECT_TRUE(ini.ReadBool("Pocketmin", "captions", false));
        EXPECT_FALSE(ini.find("pimbo1", "captions"));
    }
    Rig again("", "[Pocketmin]\ncaptions=1\n");
    EXPECT_TRUE(again.window->captions());
    again.window->setCaptions(false);
    EXPECT_FALSE(IniFile(again.dir / "pimbo.INI").ReadBool("Pocketmin", "captions", true));
}

// The speech as it plays: clip 53, the shortest, and 73, which tells the
// speechmaker that the clips are installed; and their words.
TEST(Captions, TheStripShowsTheWordsOfTheClipSoundingWhileTheyAreOn)
{
    Rig rig("", "", {"speech.txt", "speech/53.pbx", "speech/73.pbx"});
    rig.window->show();
    SpeechWindow speechmaker(rig.random, rig.clock, rig.dir / "install");
    rig.window->setCompanions({nullptr, nullptr, nullptr, nullptr, &speechmaker});
    QLabel* strip = rig.strip();

    QTest::mouseClick(rig.find<QAbstractButton>("spch"), Qt::LeftButton);
    ASSERT_EQ(speechmaker.speech().clipSounding(), 53);
    EXPECT_FALSE(strip->isVisible());  // off at first

    rig.window->setCaptions(true);
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->text(), "Hello, New Britain!");
    EXPECT_EQ(strip->geometry().bottom() + 1, rig.voice()->y());  // at the foot of the picture
    EXPECT_EQ(strip->width(), rig.window->width());

    rig.window->setCaptions(false);
    EXPECT_FALSE(strip->isVisible());
    rig.window->setCaptions(true);
    QTest::mouseClick(rig.find<QAbstractButton>("spch"), Qt::LeftButton);  // "Shut up!"
    EXPECT_TRUE(strip->isVisible());  // the clip plays to its end, its words with it
    EXPECT_TRUE(QTest::qWaitFor([&] { return speechmaker.speech().clipSounding() == 0; }, 8000));
    EXPECT_FALSE(strip->isVisible());
}

TEST(Captions, TheMenusCaptionsEntryTurnsThemOnAndOffAndShowsWhichTheyAre)
{
    Rig rig;
    PetPresence presence(rig.dir / "pimbo.INI", rig.clock, *rig.window, nullptr);
    QAction* captions = presence.menu()->findChild<QAction*>(QStringLiteral("captions"));
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->text(), "Captions");
    EXPECT_TRUE(captions->isCheckable());
    const auto actions = presence.menu()->actions();
    EXPECT_EQ(actions.indexOf(captions) + 1, actions.indexOf(presence.menu()->entry(PetMenu::helpEntry)));

    emit presence.menu()->aboutToShow();
    EXPECT_FALSE(captions->isChecked());

    // The menu opens from the keyboard too: Shift+F10, or the Menu key over a control.
    showActive(rig.window.get());
    QTest::keyClick(rig.window.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(presence.menu()->isVisible());
    presence.menu()->hide();
    auto* punch = rig.find<QWidget>("Button1");
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, punch->rect().center(),
                              punch->mapToGlobal(punch->rect().center()));
    QApplication::sendEvent(punch, &menuKey);
    EXPECT_TRUE(presence.menu()->isVisible());
    presence.menu()->hide();

    captions->trigger();
    EXPECT_TRUE(rig.window->captions());
    EXPECT_TRUE(IniFile(rig.dir / "pimbo.INI").ReadBool("Pocketmin", "captions", false));
    rig.window->setCaptions(false);  // changed elsewhere: the menu shows it when it opens
    emit presence.menu()->aboutToShow();
    EXPECT_FALSE(captions->isChecked());
}

} // namespace
} // namespace pm
