// The help window and the author page on Qt's offscreen platform: the mode
// boxes and the day box with what OK writes, closing by the frame, the "?"
// button's reload around the window, the author's pages and the reminder,
// and writes the system refuses.
#include "AuthorPage.h"
#include "HelpTexts.h"
#include "HelpWindow.h"
#include "launcher/Autostart.h"
#include "PetWindow.h"
#include "Backdrop.h"
#include "ForumDialog.h"
#include "SponsorDialog.h"
#include "settings/IniFile.h"
#include "system/Paths.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace pm {
namespace {

// Opens the dialog modally, runs `inside` once its loop is running, and
// returns how it was closed. A dialog left open fails the test.
int visit(QDialog& dialog, std::function<void()> inside)
{
    // The zero timer cannot fire before an event loop runs, so `inside` starts from within exec()
    // below. With the dialog as context object, the call is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, std::move(inside));
    // The guard is a local, so leaving visit() cancels it and it cannot reject a later visit of
    // the same dialog.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] {
        ADD_FAILURE() << dialog.objectName().toStdString() << " was left open";
        dialog.reject();
    });
    // After five seconds the guard reports a failure and rejects the dialog, so exec() returns and
    // the remaining tests still run instead of hanging.
    guard.start(5000);
    return dialog.exec();
}

// The click is synchronous: if the button opens a modal window, press() returns only after that
// window has closed. Whatever has to happen inside such a window must therefore be queued on a
// timer beforehand. The ASSERT leaves press() alone, not the test that called it.
void press(QWidget* window, const char* button)
{
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Answers every error box that opens while it lives, keeping their texts.
struct ErrorBoxes {
    // An error box opened by a click runs its own event loop and holds up that click. This timer
    // keeps firing in the nested loop, which is how the box gets answered while the test is still
    // waiting inside press(). The lambda captures `this`, but its connection ends with the timer,
    // which is a member.
    ErrorBoxes()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // The text is stored before the click, because the click closes the box. A
                    // closed box is no longer visible, so later ticks do not record it a second
                    // time.
                    texts.push_back(box->windowTitle() + ": " + box->text());
                    box->button(QMessageBox::Ok)->click();
                }
        });
        timer.start();
    }
    QTimer timer;
    QStringList texts;
};

// Keeps a help window together with a settings file of its own, so tests do not see each other's
// keys. The window is declared after the folder and is therefore destroyed before it.
struct HelpRig {
    explicit HelpRig(const std::string& keys = "")
    {
        // The file has to exist before the window is built, since the boxes are already set from
        // it when the constructor returns. `keys` holds complete lines, each ending in a line
        // break, and they all land in the section pimbo1.
        dir.write("pimbo.INI", "[pimbo1]\n" + keys);
        help = std::make_unique<HelpWindow>(dir / "pimbo.INI");
    }
    template <class T>
    T* find(const char* name) const
    {
        return help->findChild<T*>(QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    // Joins the names of the ticked boxes with spaces. Two boxes ticked at once would give
    // "CheckBox4 CheckBox2", which equals no expected value, so a comparison with one name also
    // proves that the others are clear.
    std::string ticked() const
    {
        std::string on;
        for (const char* name : {"CheckBox4", "CheckBox2", "CheckBox3"})
            if (box(name)->isChecked())
                on += on.empty() ? name : std::string(" ") + name;
        return on;
    }
    // Opens the file anew on each call, so the answer is what is on disk and not what the window
    // holds. A missing key gives -9, which no test expects, and so cannot pass for a stored 0.
    int key(const char* name) const { return IniFile(dir / "pimbo.INI").ReadInteger("pimbo1", name, -9); }
    // One digit per mode in the order startup, newsb, parl: "010" means that only newsb is on. A
    // key that was never written shows up as -9 in the string and fails the comparison.
    std::string modesInFile() const
    {
        return std::to_string(key("startup")) + std::to_string(key("newsb")) + std::to_string(key("parl"));
    }
    // Runs the same window again on each call, so one test can press OK several times and look at
    // the file in between.
    void pressOk() const
    {
        EXPECT_EQ(visit(*help, [this] { press(help.get(), "Button1"); }), QDialog::Accepted);
    }
    test::TempDir dir;
    std::unique_ptr<HelpWindow> help;
};

// --- the help window ------------------------------------------------------------------------

TEST(HelpWindow, HasItsTabsAndControlsWhereTheLayoutPutsThem)
{
    HelpRig rig;
    EXPECT_EQ(rig.help->windowTitle(), "Help");
    EXPECT_EQ(rig.help->size(), QSize(585, 521));
    EXPECT_TRUE(rig.help->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(rig.help->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(rig.help->windowFlags() & Qt::WindowSystemMenuHint);

    auto* notebook = rig.find<QTabWidget>("TabbedNotebook1");
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->geometry(), QRect(16, 0, 553, 489));
    const QStringList captions = {"About Pimbo", "Basic Care", "Policy", "modes of operation",
                                  "Getting Rid Of Pimbo"};
    ASSERT_EQ(notebook->count(), captions.size());
    for (int i = 0; i < notebook->count(); ++i)
        EXPECT_EQ(notebook->tabText(i), captions[i]);

    // One row per control. A null caption marks a control whose text is not compared.
    struct Expected {
        const char* name;
        const char* caption;
        QRect place;  // empty: any place
    };
    const Expected controls[] = {
        {"Button1", "OK", {104, 496, 377, 17}},
        {"zanvil", "Zanvil Orbeck: The author of the Pocketmin", {}},
        {"CheckBox4", "Pimbo appears every day on startup", {}},
        {"CheckBox2", "News Media Ploxby", {}},
        {"CheckBox3", "Parliamentary Ploxby", {}},
        {"snd", "Sound on", {}},
        {"appear", nullptr, {432, 320, 33, 17}},
    };
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = rig.find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        // A row with {} holds a default QRect, which is null, so for that control only its
        // existence and caption are checked.
        if (!c.place.isNull()) {
            EXPECT_EQ(w->geometry(), c.place);
        }
        // The cast below gives null for anything but a button. The line edit "appear" therefore
        // has to keep its null caption.
        if (c.caption) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->text(), QString::fromLatin1(c.caption));
        }
    }
    for (const char* memo : {"Memo1", "Memo2", "Memo3"}) {
        auto* text = rig.find<QPlainTextEdit>(memo);
        ASSERT_NE(text, nullptr) << memo;
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->palette().color(QPalette::Base), QColor(255, 255, 0));
    }
    // These labels are looked up by their text, so the test does not depend on their object names.
    QStringList labels;
    for (QLabel* label : rig.help->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Your Pocketmin:  He's virtually the Prime Minister!"));
    EXPECT_TRUE(labels.contains("Pimbo appears randomly one day in:"));
    EXPECT_TRUE(labels.contains("Any changes will take effect next time you start your PC"));
}

// The boxes are set from the file in the order startup, news, parliamentary, and
// each one ticked clears the others, so the last mode on in the file wins.
// Every text of the window shows whole in the place the layout gives it: a
// wrapped label is as tall as its lines, or scrolls.
TEST(HelpWindow, EveryTextFitsItsPlace)
{
    HelpRig rig;
    // Showing the window settles its fonts and geometry before anything is measured.
    rig.help->show();
    for (QLabel* label : rig.help->findChildren<QLabel*>()) {
        // Empty labels and labels that hold a picture have no text to fit.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().left(40).toStdString());
        const int width = label->contentsRect().width();
        // A wrapped label is measured by the height its text needs at the present width. A label
        // on one line must fit in height and also in the width left inside its margins.
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
            EXPECT_LE(label->sizeHint().height(), label->height());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), width);
        }
    }
}

TEST(HelpWindow, LoadingSeveralModesLeavesTheLastOneTicked)
{
    struct Case {
        const char* keys;
        const char* ticked;
        const char* written;  // startup, newsb, parl after OK
    };
    // A missing startup key counts as on, as the first row shows. The row with newsb=1 and parl=1
    // therefore loads three modes: CheckBox4 is ticked, then CheckBox2 clears it, then CheckBox3
    // clears that, and OK writes "001". OK writes all three keys, so modes that lost out are
    // stored as 0.
    const Case cases[] = {
        {"", "CheckBox4", "100"},  // a new file: every day on startup
        {"startup=0\n", "", "000"},
        {"startup=1\nnewsb=1\n", "CheckBox2", "010"},
        {"newsb=1\nparl=1\n", "CheckBox3", "001"},
        {"startup=1\nnewsb=1\nparl=1\n", "CheckBox3", "001"},
        {"startup=0\nnewsb=0\nparl=1\n", "CheckBox3", "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        HelpRig rig(c.keys);
        EXPECT_EQ(rig.ticked(), c.ticked);
        rig.pressOk();
        EXPECT_EQ(rig.modesInFile(), c.written);
    }
}

TEST(HelpWindow, TickingOneModeClearsTheOthersAndTickingItAgainLeavesNone)
{
    HelpRig rig;
    ASSERT_EQ(rig.ticked(), "CheckBox4");
    rig.box("CheckBox2")->click();
    EXPECT_EQ(rig.ticked(), "CheckBox2");
    rig.box("CheckBox3")->click();
    EXPECT_EQ(rig.ticked(), "CheckBox3");
    rig.pressOk();
    EXPECT_EQ(rig.modesInFile(), "001");

    // Unlike radio buttons, the ticked box can be clicked off again, and having no mode at all is
    // a valid state that OK stores as three zeros.
    rig.box("CheckBox3")->click();
    EXPECT_EQ(rig.ticked(), "");
    rig.pressOk();
    EXPECT_EQ(rig.modesInFile(), "000");
}

// A mode ticked needs the launcher at login: OK puts a missing login entry
// back (the tests' config folder is a temporary one, and the launcher is built
// beside them); OK with every mode unticked leaves it missing.
TEST(HelpWindow, OkWithAModeTickedPutsTheLauncherBackIntoTheLogin)
{
    const auto entry = launcher::autostartDir() / launcher::autostartFileName;
    // Earlier tests press OK with a mode ticked and may have left an entry behind. Removing a file
    // that does not exist is no error here.
    std::filesystem::remove(entry);
    HelpRig rig;
    // The rig starts with CheckBox4 ticked because its file names no mode, so this click leaves
    // every mode off for the first OK.
    rig.box("CheckBox4")->click();
    ASSERT_EQ(rig.ticked(), "");
    rig.pressOk();
    EXPECT_FALSE(std::filesystem::exists(entry));
    rig.box("CheckBox2")->click();
    rig.pressOk();
    EXPECT_TRUE(std::filesystem::exists(entry));
    std::filesystem::remove(entry);
}

// The whole file is compared, so an extra or a lost key fails too. Keys already present stay in
// their places, with sounds changed from 0 to 1 where it stands, and the three mode keys that were
// missing are added at the end.
TEST(HelpWindow, OkWritesTheCopiesWithTheIdleSettingsUnchanged)
{
    HelpRig rig("scsav=1\nsavtim=7\nrandays=4\nsounds=0\n");
    EXPECT_EQ(rig.find<QLineEdit>("appear")->text(), "4");
    EXPECT_FALSE(rig.box("snd")->isChecked());
    rig.box("snd")->click();
    rig.pressOk();
    EXPECT_EQ(rig.dir.read("pimbo.INI"), "[pimbo1]\nscsav=1\nsavtim=7\nrandays=4\nsounds=1\n"
                                         "startup=1\nnewsb=0\nparl=0\n");
}

TEST(HelpWindow, DayBoxReadsAsADecimalNumberElseZero)
{
    struct Case {
        const char* typed;
        int days;
        int error;  // position of the first bad character
    };
    // One bad character makes the whole number 0, not the digits before it: "12a" stores 0, not
    // 12. The position counts from 1, and empty text gives 1. In "99999999999" nine digits still
    // fit, while the tenth would make 9999999999, above 2147483647, so the position is 10.
    const Case cases[] = {
        {"12", 12, 0}, {"12a", 0, 3}, {"", 0, 1}, {"-3", -3, 0}, {"x", 0, 1},
        {"2\n[evil]\nparl=1", 0, 2},  // a pasted line break is just a bad character
        {"99999999999", 0, 10},       // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting from 5 tells a stored 0 apart from a file that OK left alone.
        HelpRig rig("randays=5\n");
        rig.find<QLineEdit>("appear")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(rig.help->numError(), c.error);
        rig.pressOk();
        EXPECT_EQ(rig.key("randays"), c.days);
        // If the pasted line break reached the file as such, parl=1 would become a line of its
        // own. With no mode in the file startup is ticked, so OK has to write parl as 0.
        EXPECT_EQ(rig.key("parl"), 0);
        EXPECT_EQ(rig.dir.read("pimbo.INI").find("[evil]"), std::string::npos);
    }
}

TEST(HelpWindow, ClosingByTheFrameWritesNothingButKeepsTheChangesForTheNextOk)
{
    HelpRig rig("randays=2\n");
    const std::string before = rig.dir.read("pimbo.INI");
    // close() takes the same way as the window frame, and the dialog ends as Rejected. The window
    // object lives on, and the second visit finds the box and the day as they were left here.
    EXPECT_EQ(visit(*rig.help, [&] {
                  rig.box("CheckBox2")->click();
                  rig.find<QLineEdit>("appear")->setText("9");
                  rig.help->close();
              }),
              QDialog::Rejected);
    EXPECT_EQ(rig.dir.read("pimbo.INI"), before);

    EXPECT_EQ(visit(*rig.help, [&] {
                  EXPECT_EQ(rig.ticked(), "CheckBox2");
                  EXPECT_EQ(rig.find<QLineEdit>("appear")->text(), "9");
                  press(rig.help.get(), "Button1");
              }),
              QDialog::Accepted);
    EXPECT_EQ(rig.modesInFile(), "010");
    EXPECT_EQ(rig.key("randays"), 9);
}

// Idle mode is the launcher's to set; the help window only writes it back, and
// must not undo a change made while the pet was running.
TEST(HelpWindow, OkLeavesTheIdleSettingsAsTheFileHasThemNow)
{
    HelpRig rig("scsav=1\nsavtim=7\n");
    // The window was built while the file said 1 and 7. The file changes while it is open, so
    // values remembered from the start would bring the old pair back on OK.
    visit(*rig.help, [&] {
        IniFile(rig.dir / "pimbo.INI").write({{"pimbo1", "scsav", "0"}, {"pimbo1", "savtim", "12"}});
        press(rig.help.get(), "Button1");
    });
    EXPECT_EQ(rig.key("scsav"), 0);
    EXPECT_EQ(rig.key("savtim"), 12);
}

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const std::optional<std::string>& value)
    {
        // Only the first set() of a name saves its old value. A second one would otherwise save
        // the test's own value and put that back at the end.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The old value is copied into a string because the pointer from getenv may no longer
            // hold after the variable is changed. An unset variable is kept as nullopt, which
            // differs from one set to an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Runs also when an ASSERT leaves the test early, so later tests do not inherit the changed
    // folders.
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The help names the settings folder and the launcher's login entry where this
// run really has them, the home folder written as ~.
TEST(HelpWindow, NamesTheSettingsFolderAndTheLoginEntryWhereTheyAre)
{
    test::TempDir dir;
    const std::string root = dir.path().string();
    struct Case {
        std::optional<std::string> xdgConfigHome, ownSettings;
        QString settingsFolder, loginEntry;
    };
    const QString r = QString::fromStdString(root);
    // XDG_CONFIG_HOME moves both paths, while POCKETMIN_CONFIG_DIR moves the settings folder alone
    // and wins over the other for it. Since the home folder is root/home, the folders xdg and own
    // lie beside it, and their paths are written in full without ~.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "~/.config/pocketmin", "~/.config/autostart/pimboload.desktop"},
        {root + "/xdg", std::nullopt, r + "/xdg/pocketmin", r + "/xdg/autostart/pimboload.desktop"},
        {std::nullopt, root + "/own", r + "/own", "~/.config/autostart/pimboload.desktop"},
        {root + "/xdg", root + "/own", r + "/own", r + "/xdg/autostart/pimboload.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsFolder.toStdString());
        // Created afresh in each round, so one case's variables are put back before the next
        // begins. They must be set before the window is built, because its labels are read
        // straight after construction.
        Environment environment;
        environment.set("HOME", root + "/home");
        environment.set("XDG_CONFIG_HOME", c.xdgConfigHome);
        environment.set("POCKETMIN_CONFIG_DIR", c.ownSettings);
        HelpWindow help(configDir() / settingsFileName);
        const QString startup = help.findChild<QLabel*>("Label6")->text();
        const QString removal = help.findChild<QLabel*>("Label14")->text();
        // The space in front and the comma behind make sure that the complete path is matched, not
        // the tail or the start of a longer one.
        EXPECT_TRUE(startup.contains(" " + c.loginEntry + ",")) << startup.toStdString();
        EXPECT_TRUE(removal.contains(" " + c.settingsFolder + ",")) << removal.toStdString();
        EXPECT_TRUE(removal.contains(" " + c.loginEntry + ",")) << removal.toStdString();
        // An unfilled QString::arg marker would leave a percent sign in the text.
        EXPECT_FALSE(removal.contains(u'%'));
    }
}

TEST(HelpWindow, TheAuthorButtonOpensTheAuthorPage)
{
    HelpRig rig;
    AuthorPage cv(rig.dir / "pimbo.INI");
    rig.help->setAuthorPage(&cv);
    bool shown = false;
    visit(*rig.help, [&] {
        // Queued before the press, since the press does not return while the author page is open.
        // The page must be the active modal widget, so one shown without blocking the help window
        // would not count.
        QTimer::singleShot(0, &cv, [&] {
            shown = cv.isVisible() && QApplication::activeModalWidget() == &cv;
            cv.close();
        });
        press(rig.help.get(), "zanvil");
        rig.help->close();
    });
    EXPECT_TRUE(shown);
}

// --- "?" on the pet window ----------------------------------------------------------------------

struct PetRig {
    // The extra keys are added to the end of the file and so belong to the section pimbo1. Random
    // source, clock, players and backdrop are declared ahead of the two windows, so they are built
    // before them and destroyed after them.
    explicit PetRig(const std::string& extraKeys = "")
    {
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\npopular=10\nhunger=40\nselfsuf=0\nsocial=0\n"
                               "environment=0\neurope=0\ngeneral=0\neconomic=0\ndefence=0\n"
                               "sounds=0\n" + extraKeys);
        std::filesystem::create_directories(dir / "install");
        random.allowUnscripted(7);
        window = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        help = std::make_unique<HelpWindow>(dir / "pimbo.INI");
        // The two null entries are companions that these tests do without.
        window->setCompanions({help.get(), nullptr, &backdrop, nullptr});
    }
    // Clicks "?" and runs `inside` while the help window is open.
    void helpVisit(std::function<void()> inside)
    {
        // The body has to be queued first, as the press blocks until the help window closes. There
        // is no time guard as in visit(), so `inside` must close the window itself, by OK or by
        // close().
        QTimer::singleShot(0, help.get(), std::move(inside));
        press(window.get(), "Button5");
    }
    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects, music;
    Backdrop backdrop;
    std::unique_ptr<PetWindow> window;
    std::unique_ptr<HelpWindow> help;
};

// OK reloads what the help window wrote and keeps the pet as he is in memory
// (his health changed since the last save stays); the backdrop rule after it is
// the old one.
TEST(HelpButton, AppliesItsSettingsKeepsThePetAndHidesTheBackdropUnlessLauncherAndIdleMode)
{
    struct Case {
        bool loader, scsav;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "loader " << c.loader << ", scsav " << c.scsav);
        PetRig rig(c.scsav ? "scsav=1\n" : "scsav=0\n");
        // With both timers stopped no tick can change the pet, so any difference seen afterwards
        // comes from the help visit.
        rig.window->lifeTimer()->stop();
        rig.window->messageTimer()->stop();
        Ploxby& pet = rig.window->pet();
        // The file says health=80. A reload that took the pet from the file as well would give 80
        // here, not 5.
        pet.health = 5;
        // Set to false so that finding it true after the visit proves that the visit set it.
        pet.backdropPending = false;
        rig.backdrop.show();
        rig.helpVisit([&] {
            // the launcher starting a run meanwhile, and sound turned on here
            IniFile(rig.dir / "pimbo.INI").WriteBool("pimbo1", "loader", c.loader);
            rig.help->findChild<QCheckBox*>("snd")->click();
            press(rig.help.get(), "Button1");
        });
        EXPECT_EQ(pet.health, 5);
        EXPECT_TRUE(pet.sounds);
        EXPECT_EQ(pet.loader, c.loader);
        EXPECT_EQ(pet.scsav, c.scsav);
        // Of the four cases only the last, with both loader and scsav on, leaves the backdrop
        // visible.
        EXPECT_EQ(rig.backdrop.isVisible(), c.loader && c.scsav);
        EXPECT_TRUE(pet.backdropPending);
    }
}

TEST(HelpButton, ThePetLivesOnWhileTheHelpWindowIsOpen)
{
    PetRig rig;
    // Short intervals give about 30 life ticks and 15 message ticks in the 300 ms below. The
    // limits of more than 5 and more than 3 leave room for a slow machine.
    rig.window->lifeTimer()->setInterval(10);
    rig.window->messageTimer()->setInterval(20);
    Ploxby& pet = rig.window->pet();
    int lifeTicks = 0, messageTicks = 0;
    QObject::connect(rig.window->lifeTimer(), &QTimer::timeout, [&] { ++lifeTicks; });
    QObject::connect(rig.window->messageTimer(), &QTimer::timeout, [&] { ++messageTicks; });
    int popularSeen = 0, socialSeen = 0;
    rig.helpVisit([&] {
        // out of bounds: the life tick caps popularity, the message tick the scores
        pet.popular = 75;
        pet.social = 100;
        QTimer::singleShot(300, rig.help.get(), [&] {
            // The values are read before the window closes, so it must have been ticks during the
            // visit that brought 75 down to at most 50 and 100 down to at most 40.
            popularSeen = pet.popular;
            socialSeen = pet.social;
            rig.help->close();
        });
    });
    EXPECT_GT(lifeTicks, 5);
    EXPECT_GT(messageTicks, 3);
    EXPECT_LE(popularSeen, 50);
    EXPECT_LE(socialSeen, 40);
}

// The X11 events a press on the pet reaches the program as, laid out as Qt's
// xcb platform hands them to its filters.
std::array<unsigned char, 64> xEvent(uint8_t type, uint16_t deviceEvent, uint32_t window)
{
    // Starts zeroed, and only the fields set below carry values; the extension number of an XInput
    // event stays 0 too. memcpy writes in the machine's own byte order and needs no alignment. A
    // core event ignores `deviceEvent`, so its row passes 0.
    std::array<unsigned char, 64> event{};
    event[0] = type;
    if (type == 35) {  // an XInput 2 device event: its type, then the window at 24
        std::memcpy(event.data() + 8, &deviceEvent, sizeof deviceEvent);
        std::memcpy(event.data() + 24, &window, sizeof window);
    } else {  // a core event: the window at 12
        std::memcpy(event.data() + 12, &window, sizeof window);
    }
    return event;
}

// The help window is modal and may be minimised; a click on the pet it blocks
// brings it back up, and nothing else does.
TEST(HelpButton, AClickOnTheBlockedPetBringsTheMinimisedHelpWindowBack)
{
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t deviceEvent;
        bool onPet;
        bool bringsBack;
    };
    const Case cases[] = {
        {"a pointer press", 35, 4, true, true},
        {"a touch", 35, 18, true, true},
        {"a press as a core event", 4, 0, true, true},
        {"a pointer move", 35, 6, true, false},
        {"a press on another window", 35, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PetRig rig;
        rig.window->lifeTimer()->stop();
        rig.window->messageTimer()->stop();
        rig.window->show();
        // The pet has to be on screen with a native window before its id can serve as the target
        // of an event.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get()));
        QWidget other;
        other.show();
        bool minimised = false, backUp = false;
        rig.helpVisit([&] {
            // Minimised from inside the visit, when the window is already running modally and
            // blocks the pet.
            rig.help->showMinimized();
            minimised = rig.help->isMinimized();
            const WId target = c.onPet ? rig.window->winId() : other.winId();
            // WId is as wide as a pointer, while the window field of an X11 event has 32 bits.
            auto event = xEvent(c.type, c.deviceEvent, static_cast<uint32_t>(target));
            qintptr result = 0;
            // The offscreen platform receives no X11 events, so the test hands one to the
            // application's native event filters itself, under the type name that the xcb platform
            // uses.
            QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(),
                                                                   &result);
            // Gives the event loop time to carry out a return of the window that was only queued.
            // In the cases that bring nothing back, it also gives a wrong return the chance to
            // show.
            QTest::qWait(50);
            // Must be read before close(), after which the window is no longer visible in any
            // case.
            backUp = !rig.help->isMinimized() && rig.help->isVisible();
            rig.help->close();
        });
        EXPECT_TRUE(minimised);
        EXPECT_EQ(backUp, c.bringsBack);
    }
}

// --- the author page --------------------------------------------------------------------------

struct AuthorRig {
    AuthorRig()
    {
        // The stored reminder is there to show that the page does not load it: the fields come up
        // as a single space and the box unticked, whatever the file says.
        dir.write("pimbo.INI", "[pimbo1]\nremindmonth=June\nreminday=4\nremind=1\n");
        cv = std::make_unique<AuthorPage>(dir / "pimbo.INI");
    }
    template <class T>
    T* find(const char* name) const
    {
        return cv->findChild<T*>(QString::fromLatin1(name));
    }
    QString heading() const { return find<QLabel>("banner")->text(); }
    QString text() const { return find<QPlainTextEdit>("Memo4")->toPlainText(); }
    test::TempDir dir;
    std::unique_ptr<AuthorPage> cv;
};

TEST(AuthorPage, HasItsControlsWhereTheLayoutPutsThem)
{
    AuthorRig rig;
    EXPECT_EQ(rig.cv->windowTitle(), "Zanvil Orbeck");
    EXPECT_EQ(rig.cv->size(), QSize(582, 533));
    EXPECT_TRUE(rig.cv->windowFlags() & Qt::WindowStaysOnTopHint);
    struct Expected {
        const char* name;
        QRect place;
        const char* text;
    };
    // A size of -1 means that only the position is checked. Memo4 has a null text because it is
    // none of the three widget kinds told apart below, and the last cast would give null for it.
    const Expected controls[] = {
        {"Image1", {56, 16, 473, 73}, nullptr},
        {"banner", {72, 24, 447, 45}, "Zanvil Orbeck"},
        {"Memo4", {56, 96, 473, 345}, nullptr},
        {"change", {56, 448, 361, 25}, "Click Here to continue"},
        {"Button1", {416, 448, 113, 25}, "Close"},
        {"reminder", {16, 496, -1, -1}, "Remind me to talk to Zanvil Orbeck:"},
        {"CheckBox1", {304, 496, -1, -1}, ""},
        {"Label3", {368, 496, -1, -1}, "Month:"},
        {"Edit1", {424, 496, -1, -1}, " "},
        {"Label4", {464, 496, -1, -1}, "day:"},
        {"Edit2", {496, 496, -1, -1}, " "},
    };
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = rig.find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), c.place.topLeft());
        if (c.place.width() > 0) {
            EXPECT_EQ(w->size(), c.place.size());
        }
        if (!c.text)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), c.text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), c.text);
        } else {
            EXPECT_EQ(qobject_cast<QLineEdit*>(w)->text(), c.text);
        }
    }
    EXPECT_FALSE(rig.find<QCheckBox>("CheckBox1")->isChecked());
    const QFont heading = rig.find<QLabel>("banner")->font();
    EXPECT_EQ(heading.pixelSize(), 32);
    EXPECT_TRUE(heading.bold());
    EXPECT_FALSE(rig.find<QLabel>("banner")->autoFillBackground());
    auto* memo = rig.find<QPlainTextEdit>("Memo4");
    EXPECT_EQ(memo->font().pixelSize(), 16);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_FALSE(rig.find<QLabel>("Image1")->pixmap().isNull());
}

TEST(AuthorPage, PagesCycleThroughSevenAndThePageCarriesOverBetweenVisits)
{
    AuthorRig rig;
    for (const auto& page : helptexts::authorPages) {
        EXPECT_FALSE(page.heading.empty());
        EXPECT_GE(page.lines.size(), 1u);
        EXPECT_LE(page.lines.size(), 13u);
    }
    // Each line of the page's text becomes exactly one line in the memo.
    EXPECT_EQ(rig.text().split('\n').size(), static_cast<qsizetype>(helptexts::authorPages[0].lines.size()));

    QStringList headings;
    visit(*rig.cv, [&] {
        headings << rig.heading();
        press(rig.cv.get(), "change");
        rig.cv->close();  // by the frame
    });
    EXPECT_EQ(rig.cv->page(), 1);
    const QString secondHeading = rig.heading(), secondText = rig.text();
    // The first visit left the page at 1. Seven clicks lead through 2, 3, 4, 5, 6, 0 and back to
    // 1, so heading and text must match those seen before. The list then holds eight headings,
    // page 0 twice, and seven remain without the duplicate.
    visit(*rig.cv, [&] {
        EXPECT_EQ(rig.heading(), secondHeading);
        for (int i = 0; i < 7; ++i) {
            press(rig.cv.get(), "change");
            headings << rig.heading();
        }
        rig.cv->close();
    });
    EXPECT_EQ(rig.heading(), secondHeading);
    EXPECT_EQ(rig.text(), secondText);
    EXPECT_EQ(rig.cv->page(), 1);
    headings.removeDuplicates();
    EXPECT_EQ(headings.size(), 7);  // every page has a heading of its own
}

TEST(AuthorPage, CloseStoresTheReminderAsTypedAndTheFrameStoresNothing)
{
    AuthorRig rig;
    const std::string before = rig.dir.read("pimbo.INI");
    visit(*rig.cv, [&] {
        rig.find<QLineEdit>("Edit1")->setText("May");
        rig.cv->close();
    });
    EXPECT_EQ(rig.dir.read("pimbo.INI"), before);

    AuthorRig untouched;
    EXPECT_EQ(visit(*untouched.cv, [&] { press(untouched.cv.get(), "Button1"); }), QDialog::Accepted);
    // Close stores the fields even if nobody touched them, so June, 4 and 1 are replaced by the
    // blanks and the unticked box.
    EXPECT_EQ(untouched.dir.read("pimbo.INI"), "[pimbo1]\nremindmonth= \nreminday= \nremind=0\n");

    visit(*rig.cv, [&] {
        rig.find<QLineEdit>("Edit1")->setText("May");
        auto* day = rig.find<QLineEdit>("Edit2");
        // The field holds a space from the start, and the paste would otherwise be added behind
        // it.
        day->clear();
        // Goes through the clipboard, as a user's paste would, with a line break, a section name
        // and a key that contradicts the box ticked below.
        QGuiApplication::clipboard()->setText("3rd\n[evil]\nremind=0");
        day->paste();
        rig.find<QCheckBox>("CheckBox1")->click();
        press(rig.cv.get(), "Button1");
    });
    const IniFile ini(rig.dir / "pimbo.INI");
    EXPECT_EQ(ini.ReadString("pimbo1", "remindmonth", "?"), "May");
    // Only the start is compared, because the test does not fix what becomes of the line breaks
    // behind it.
    EXPECT_EQ(ini.ReadString("pimbo1", "reminday", "?").substr(0, 3), "3rd");
    EXPECT_EQ(ini.ReadInteger("pimbo1", "remind", -1), 1);
    EXPECT_FALSE(ini.find("evil", "remind"));
    // The pasted text may stay in the value of reminday, so "[evil]" alone is allowed. It would
    // open a section only at the start of a line, hence the line break in the search.
    EXPECT_EQ(rig.dir.read("pimbo.INI").find("\n[evil]"), std::string::npos);
}

// --- writes the system refuses ------------------------------------------------------------------

TEST(RefusedWrite, ShowsTheErrorAndKeepsEitherWindowOpen)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nstartup=1\n");
    const auto file = dir / "pimbo.INI";
    HelpWindow help(file);
    AuthorPage cv(file);
    ::chmod(file.c_str(), 0444);
    for (QDialog* window : std::initializer_list<QDialog*>{&help, &cv}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // Must exist before the press: the error box holds up the click until this object answers
        // it.
        ErrorBoxes errors;
        bool openAfterwards = false;
        const int result = visit(*window, [&] {
            press(window, "Button1");
            // press() returns after the box has been answered, so this tells whether the window
            // survived the failed write. The close() that follows then ends the visit as Rejected.
            openAfterwards = window->isVisible();
            window->close();
        });
        EXPECT_TRUE(openAfterwards);
        EXPECT_EQ(result, QDialog::Rejected);
        // Exactly one box per press. The ASSERT also keeps the index below from reaching into an
        // empty list.
        ASSERT_EQ(errors.texts.size(), 1);
        EXPECT_TRUE(errors.texts[0].startsWith("Pocketmin: Cannot write")) << errors.texts[0].toStdString();
        EXPECT_EQ(dir.read("pimbo.INI"), "[pimbo1]\nstartup=1\n");
    }
}

} // namespace
} // namespace pm
