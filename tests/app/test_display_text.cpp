// Apostrophes on the screen: the program's texts keep the grave accent where
// they are stored and compared, and every window that shows one shows a
// typographic apostrophe instead.
#include "AuthorPage.h"
#include "GalleryWindow.h"
#include "HelpTexts.h"
#include "HelpWindow.h"
#include "MpChooser.h"
#include "PetWindow.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pm {
namespace {

// The settings file and install folder must exist before the windows are built on them. Each rig
// has a temporary folder of its own, so no text from one case can reach the next.
struct DisplayRig {
    DisplayRig()
    {
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nsounds=0\n");
        std::filesystem::create_directories(dir / "install");
        random.allowUnscripted(5);
        pet = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        // Both timers are stopped because asking a question runs an event loop, in which a tick
        // could otherwise change what the pet is saying.
        pet->lifeTimer()->stop();
        pet->messageTimer()->stop();
    }
    // A gallery and a chooser whose roster holds the one entry given.
    void roster(const std::string& entry)
    {
        // The file is written first because lastItem reads the lists straight after construction,
        // without showing either window. A second call replaces both windows.
        dir.write("install/roster.txt", entry + "\n");
        gallery = std::make_unique<GalleryWindow>(GameServices{random, clock, effects, dir / "install"});
        chooser = std::make_unique<MpChooser>(dir / "install");
    }
    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects, music;
    // The windows are declared after the folder and the fakes, so they are destroyed before the
    // things they were built with.
    std::unique_ptr<PetWindow> pet;
    std::unique_ptr<GalleryWindow> gallery;
    std::unique_ptr<MpChooser> chooser;
};

QString lastItem(QWidget* window, const char* list)
{
    // A missing or empty list gives an empty string. No expected text is empty, so this fails the
    // comparison instead of crashing.
    auto* box = window->findChild<QListWidget*>(QString::fromLatin1(list));
    return box && box->count() > 0 ? box->item(box->count() - 1)->text() : QString();
}

// Each way a core text reaches the screen, fed a text as the program stores
// it; returns what the user reads.
struct DisplayPath {
    const char* name;
    // Receives a fresh rig and the stored text, and returns the text read back from the widget.
    std::function<QString(DisplayRig&, const std::string&)> show;
};

const DisplayPath displayPaths[] = {
    {"speech label",
     [](DisplayRig& rig, const std::string& text) {
         rig.pet->showVoice(text, 0);
         return rig.pet->findChild<QLabel*>(QStringLiteral("VOICE"))->text();
     }},
    {"the resurrection question",
     [](DisplayRig& rig, const std::string& text) {
         QString shown;
         // Queued before the question is asked, because askYesNo returns only after an answer. The
         // timer fires inside the box's own loop, copies the text and clicks No to end it.
         QTimer::singleShot(0, [&shown] {
             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             if (box == nullptr)
                 return;
             shown = box->text();
             box->button(QMessageBox::No)->click();
         });
         rig.pet->askYesNo("Message Box", text);
         return shown;
     }},
    {"gallery obituary",
     [](DisplayRig& rig, const std::string& text) {
         // The roster entry only lets the gallery be built; the text under test goes to the
         // obituary list, where it must be the last item.
         rig.roster("Gubbidge, Mr Wilf MP For:  Lesser Puddling: Labour");
         rig.gallery->obituaryAdded(text);
         return lastItem(rig.gallery.get(), "ListBox2");
     }},
    {"gallery roster",
     [](DisplayRig& rig, const std::string& text) {
         // Some cases are not shaped like a member's entry, and the list must still show the whole
         // line.
         rig.roster(text);
         return lastItem(rig.gallery.get(), "ListBox1");
     }},
    {"MP chooser",
     [](DisplayRig& rig, const std::string& text) {
         rig.roster(text);
         return lastItem(rig.chooser.get(), "ListBox1");
     }},
};

TEST(DisplayText, EveryPathShowsTheGraveAccentAsAnApostrophe)
{
    struct Case {
        std::string stored;
        QString shown;
    };
    // Every grave accent is replaced, even at the start of a word or doubled. The straight
    // apostrophe in Snoutworth's stays as it is, and accented letters pass through unharmed.
    const Case cases[] = {
        {"PIMBO PLOXBY`S HEAD HAS EXPLODED", QStringLiteral("PIMBO PLOXBY\u2019S HEAD HAS EXPLODED")},
        {"Pimbo`s mind is at peace.", QStringLiteral("Pimbo\u2019s mind is at peace.")},
        {"`Tis Snoutworth's ``own``", QStringLiteral("\u2019Tis Snoutworth's \u2019\u2019own\u2019\u2019")},
        {"O`Flummery, Mr Dervla MP For:  Ballyfudge: Labour",
         QStringLiteral("O\u2019Flummery, Mr Dervla MP For:  Ballyfudge: Labour")},
        {"Déjà vu, no apostrophe", QStringLiteral("Déjà vu, no apostrophe")},
    };
    // Five paths times five cases make 25 rigs, each built for a single comparison.
    for (const DisplayPath& path : displayPaths)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.stored);
            DisplayRig rig;
            EXPECT_EQ(path.show(rig, c.stored), c.shown);
        }
}

TEST(DisplayText, TheCoreKeepsTheStoredFormWhileTheLabelShowsTheApostrophe)
{
    DisplayRig rig;
    QTest::mouseClick(rig.pet->findChild<QAbstractButton*>(QStringLiteral("Button6")), Qt::LeftButton);
    // The 80 comes from health=80 in the rig's settings file. The pet keeps the grave accent in
    // the same line whose label shows the typographic apostrophe.
    EXPECT_EQ(rig.pet->pet().voiceLine, "PIMBO`S HEALTH NOW STANDS AT 80%");
    EXPECT_EQ(rig.pet->findChild<QLabel*>(QStringLiteral("VOICE"))->text(),
              QStringLiteral("PIMBO\u2019S HEALTH NOW STANDS AT 80%"));
}

// The help and author texts are written with real apostrophes: no grave
// accent is left on any of their pages.
TEST(DisplayText, TheHelpAndAuthorPagesShowNoGraveAccent)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\n");
    HelpWindow help(dir / "pimbo.INI");
    AuthorPage author(dir / "pimbo.INI");
    // Gathers the text of both windows in one list, so that a single search covers them all.
    QStringList texts;
    for (QWidget* window : {static_cast<QWidget*>(&help), static_cast<QWidget*>(&author)}) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        for (const QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>())
            texts << memo->toPlainText();
    }
    auto* next = author.findChild<QAbstractButton*>(QStringLiteral("change"));
    // Page 0 was gathered by the loop above, so the clicks start with page 1 and stop at the last
    // page, before the cycle wraps round.
    for (std::size_t page = 1; page < helptexts::authorPages.size(); ++page) {
        next->click();
        texts << author.findChild<QPlainTextEdit*>(QStringLiteral("Memo4"))->toPlainText();
    }
    const QString all = texts.join(u'\n');
    EXPECT_FALSE(all.contains(u'`'));
    // These two phrases prove that page texts were really gathered; an empty list would pass the
    // check for grave accents as well.
    EXPECT_TRUE(all.contains(QStringLiteral("THE PEOPLE\u2019S POLICY FORUM")));
    EXPECT_TRUE(all.contains(QStringLiteral("Zanvil\u2019s web sites:")));
}

} // namespace
} // namespace pm
