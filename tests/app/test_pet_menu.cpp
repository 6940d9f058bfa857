// The pet's menu on the real pet window, offscreen: its entries in order, a
// right-click that opens it only where no control takes the click, and what
// each entry does to the window, the sound and the settings file.
#include "DesktopMpWindow.h"
#include "MpChooser.h"
#include "PetMenu.h"
#include "PetPresence.h"
#include "PetWindow.h"
#include "QuietHoursDialog.h"
#include "settings/IniFile.h"
#include "services/SdlMediaPlayer.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pm {
namespace {

struct MenuRig {
    MenuRig()
    {
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nsounds=1\n");
        std::filesystem::create_directories(dir / "install");
        random.allowUnscripted(3);
        window = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        presence = std::make_unique<PetPresence>(dir / "pimbo.INI", clock, *window, nullptr);
        presence->setTeller([this](const QString& text) { told << text; });
        presence->start();
        window->show();
    }
    ~MenuRig()
    {
        presence.reset();
        window.reset();
    }
    QAction* entry(const char* name) const { return presence->menu()->entry(name); }
    std::string key(const char* name) const
    {
        return IniFile(dir / "pimbo.INI").ReadString("Pocketmin", name, "missing");
    }

    test::TempDir dir;
    test::ScriptedRandom random;
    test::FixedClock clock;  // Monday 15 June 2026, 14:30
    test::FakePlayer effects, music;
    std::unique_ptr<PetWindow> window;
    std::unique_ptr<PetPresence> presence;
    QStringList told;  // the boxes the user was shown
    // The entries the menu shows now.
    QStringList shownTexts() const
    {
        emit presence->menu()->aboutToShow();
        QStringList texts;
        for (QAction* action : presence->menu()->actions())
            if (!action->isSeparator() && action->isVisible())
                texts << action->text();
        return texts;
    }
};

TEST(PetMenu, HasItsEntriesInOrderWithHelpAndQuitLast)
{
    MenuRig rig;
    EXPECT_EQ(rig.shownTexts(), (QStringList{"Hide Pimbo", "Mute", "Quiet for an hour", "Quiet until tomorrow",
                                  "Quiet hours\u2026", "Keep on top",
                                  "Step aside for full-screen windows", "Poll tracker\u2026", "Captions",
                                  "Help", "Quit"}));
    EXPECT_TRUE(rig.entry(PetMenu::muteEntry)->isCheckable());
    EXPECT_TRUE(rig.entry(PetMenu::keepOnTopEntry)->isCheckable());
    EXPECT_TRUE(rig.entry(PetMenu::stepAsideEntry)->isCheckable());

    // Another entry goes in at a named place; Help and Quit stay last.
    auto* extra = new QAction(QStringLiteral("Another entry"), rig.presence->menu());
    rig.presence->menu()->insertEntry(PetMenu::helpEntry, extra);
    const auto actions = rig.presence->menu()->actions();
    EXPECT_EQ(actions.at(actions.size() - 3), extra);
    EXPECT_EQ(actions.last(), rig.entry(PetMenu::quitEntry));

    // "Poll tracker…" opens the tracker, as Ctrl+P does.
    int opened = 0;
    rig.window->setPollTrackerOpener([&opened] { ++opened; });
    rig.entry("pollTracker")->trigger();
    EXPECT_EQ(opened, 1);
}

TEST(PetMenu, OpensOnARightClickWhereNoControlTakesIt)
{
    MenuRig rig;
    QMenu* menu = rig.presence->menu();
    struct Case {
        const char* where;
        QPoint at;
        bool opens;
    };
    const Case cases[] = {
        {"the pet's picture", {80, 100}, true},
        {"the speech label", {60, 230}, true},
        {"the title strip", {40, 8}, true},
        {"the Punch button", {140, 370}, false},
        {"the top box", {120, 8}, false},
    };
    for (const Case& c : cases) {
        // The event goes straight to the window, not to the child under the point, so the position
        // alone has to decide whether a control takes the click. Visibility is checked as soon as
        // sendEvent returns, so opening the menu must not block.
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, rig.window->mapToGlobal(c.at));
        QApplication::sendEvent(rig.window.get(), &event);
        EXPECT_EQ(menu->isVisible(), c.opens) << c.where;
        // Close it before the next case, or a menu left open by one point would count as opened by
        // the following one.
        menu->hide();
    }
}

TEST(PetMenu, MuteSilencesEverySoundAndIsRemembered)
{
    MenuRig rig;
    rig.entry(PetMenu::muteEntry)->trigger();
    EXPECT_EQ(rig.key("mute"), "1");
    EXPECT_TRUE(SdlAudio::instance().isSilent());
    EXPECT_TRUE(rig.presence->stance().silent);
    rig.entry(PetMenu::muteEntry)->trigger();
    EXPECT_EQ(rig.key("mute"), "0");
    EXPECT_FALSE(SdlAudio::instance().isSilent());

    // A new run reads it back.
    rig.entry(PetMenu::muteEntry)->trigger();
    // This second presence is never started: reconsider() alone has to pick up the mute from the
    // settings file.
    PetPresence again(rig.dir / "pimbo.INI", rig.clock, *rig.window, nullptr);
    again.reconsider();
    EXPECT_TRUE(again.stance().silent);
    // SdlAudio::instance() is shared by the whole process, so the mute is lifted again before
    // later tests run.
    rig.entry(PetMenu::muteEntry)->trigger();
}

TEST(PetMenu, QuietForAnHourHidesHimWhileHisLifeGoesOn)
{
    MenuRig rig;
    // With the timer stopped, the only life tick is the anim() call below, so the minute it picks
    // up can't come from a stray timeout.
    rig.window->lifeTimer()->stop();
    rig.entry(PetMenu::quietHourEntry)->trigger();
    EXPECT_EQ(rig.key("quietuntil"), "2026-06-15 15:30");
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_TRUE(SdlAudio::instance().isSilent());
    EXPECT_EQ(rig.entry(PetMenu::hideShowEntry)->text(), "Show Pimbo");

    // Hidden, the life tick runs on: it reads the clock.
    rig.clock.time.minute = 50;
    rig.window->pet().anim();
    EXPECT_EQ(rig.window->pet().minute, 50);

    // The minute is still 50, so the clock now reads 15:50, past the 15:30 end of the quiet hour.
    rig.clock.time.hour = 15;
    rig.presence->reconsider();
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_FALSE(SdlAudio::instance().isSilent());
}

TEST(PetMenu, QuietUntilTomorrowEndsInTheMorningOrWhenTheUserShowsHim)
{
    MenuRig rig;
    rig.entry(PetMenu::quietTomorrowEntry)->trigger();
    EXPECT_EQ(rig.key("quietuntil"), "2026-06-16 07:00");
    EXPECT_FALSE(rig.window->isVisible());
    // The menu says until when, and offers to end it.
    EXPECT_EQ(rig.shownTexts().mid(0, 3),
              (QStringList{"Quiet until tomorrow at 07:00", "End quiet now", "Show Pimbo"}));
    EXPECT_FALSE(rig.entry(PetMenu::quietStateEntry)->isEnabled());
    // "Show Pimbo" (or a double click on the tray icon) ends it.
    rig.entry(PetMenu::hideShowEntry)->trigger();
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_EQ(rig.key("quietuntil"), "");
    EXPECT_EQ(rig.shownTexts().first(), "Hide Pimbo");
}

// The daily quiet hours hold at 14:30 on a Monday: each way back shows him at
// once and skips the span until its next start; with no tray, the first quiet
// that hides him says how he comes back, once.
TEST(PetMenu, EveryWayBackEndsTheQuietAndTheBoxSaysIt)
{
    struct Case {
        const char* way;
        std::function<void(MenuRig&)> take;
    };
    const Case cases[] = {
        {"Show Pimbo", [](MenuRig& rig) { rig.entry(PetMenu::hideShowEntry)->trigger(); }},
        {"End quiet now", [](MenuRig& rig) { rig.entry(PetMenu::endQuietEntry)->trigger(); }},
        {"a second start", [](MenuRig& rig) { rig.presence->showAndRaise(); }},
    };
    for (const Case& c : cases) {
        MenuRig rig;
        rig.entry(PetMenu::quietHourEntry)->trigger();
        presence::writeDaily(rig.dir / "pimbo.INI", presence::DailyQuiet{9 * 60, 17 * 60 + 30, 0x1f});
        rig.presence->reconsider();
        ASSERT_FALSE(rig.window->isVisible()) << c.way;
        ASSERT_EQ(rig.told.size(), 1) << c.way;
        EXPECT_EQ(rig.told.first(), "Pimbo keeps quiet and out of sight until 15:30. There is no tray here "
                                    "to call him back from: he comes back at 15:30, or when you start "
                                    "Pocketmin again.");
        EXPECT_EQ(rig.shownTexts().first(), "Quiet until 17:30") << c.way;  // the hour runs into the span
        c.take(rig);
        EXPECT_TRUE(rig.window->isVisible()) << c.way;
        EXPECT_EQ(rig.key("quietuntil"), "") << c.way;
        EXPECT_EQ(rig.key("awakeuntil"), "2026-06-15 17:30") << c.way;
        EXPECT_FALSE(rig.entry(PetMenu::endQuietEntry)->isVisible()) << c.way;
        // The next day's span holds again; he is told only once a run.
        rig.clock.time.day = 16;
        rig.clock.time.hour = 10;
        rig.presence->reconsider();
        EXPECT_FALSE(rig.window->isVisible()) << c.way;
        rig.presence->showAndRaise();
        rig.entry(PetMenu::quietTomorrowEntry)->trigger();
        EXPECT_EQ(rig.told.size(), 1) << c.way;
        rig.presence->showAndRaise();
    }
}

// His other windows go with him and come back as they were: the freed MP
// returns without his chooser when that was closed.
TEST(PetMenu, QuietTakesHisOtherWindowsAndBringsBackWhatWasUp)
{
    MenuRig rig;
    std::string roster;
    for (const std::string& entry : test::smallRoster())
        roster += entry + "\n";
    rig.dir.write("install/roster.txt", roster);
    const GameServices services{rig.random, rig.clock, rig.effects, rig.dir / "install"};
    MpChooser free1(rig.dir / "install");
    DesktopMpWindow form3(services, free1);
    rig.presence->setFreedMp(&form3);
    form3.show();
    ASSERT_TRUE(free1.isVisible());  // the chooser opens beside him
    free1.hide();

    rig.entry(PetMenu::quietHourEntry)->trigger();
    EXPECT_FALSE(form3.isVisible());
    EXPECT_FALSE(rig.window->isVisible());
    rig.clock.time.hour = 16;
    rig.presence->reconsider();
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_TRUE(form3.isVisible());
    EXPECT_FALSE(free1.isVisible());
    form3.hide();
}

TEST(PetMenu, KeepOnTopHelpAndQuitActAsTheWindowsOwnControls)
{
    MenuRig rig;
    auto* frnt = rig.window->findChild<QCheckBox*>(QStringLiteral("frnt"));
    rig.entry(PetMenu::keepOnTopEntry)->trigger();
    EXPECT_TRUE(frnt->isChecked());
    EXPECT_TRUE(rig.window->pet().frnt());
    rig.entry(PetMenu::keepOnTopEntry)->trigger();
    EXPECT_FALSE(frnt->isChecked());

    // The spy counts only clicks made after it is set up, so it comes before the trigger. Exactly
    // one click shows that the entry works through the window's own button.
    QSignalSpy help(rig.window->findChild<QAbstractButton*>(QStringLiteral("Button5")),
                    &QAbstractButton::clicked);
    rig.entry(PetMenu::helpEntry)->trigger();
    EXPECT_EQ(help.count(), 1);

    // 42 differs from both the 80 in the starting file and the default of 0 used below, so reading
    // 42 back proves that quitting saved the live value.
    rig.window->pet().health = 42;
    rig.entry(PetMenu::quitEntry)->trigger();
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_EQ(IniFile(rig.dir / "pimbo.INI").ReadInteger("pimbo1", "health", 0), 42);
}

TEST(PetMenu, StepAsideIsOnUntilTurnedOff)
{
    MenuRig rig;
    emit rig.presence->menu()->aboutToShow();
    EXPECT_TRUE(rig.entry(PetMenu::stepAsideEntry)->isChecked());
    rig.entry(PetMenu::stepAsideEntry)->trigger();
    EXPECT_EQ(rig.key("stepaside"), "0");
    // Hiding needs a way back: without an icon in a tray it is not offered.
    EXPECT_FALSE(rig.presence->trayShowing());
    EXPECT_FALSE(rig.entry(PetMenu::hideShowEntry)->isEnabled());
}

TEST(QuietHoursDialog, ShowsAndReturnsTheDailySpan)
{
    // Times are minutes from midnight: 22 * 60 = 1320 to 7 * 60 = 420, a span that runs over
    // midnight. The last value holds one bit per weekday, with Monday as bit 0.
    QuietHoursDialog dialog(presence::DailyQuiet{22 * 60, 7 * 60, 0x1f});
    EXPECT_EQ(dialog.findChild<QTimeEdit*>(QStringLiteral("quietFrom"))->time(), QTime(22, 0));
    dialog.findChild<QCheckBox*>(QStringLiteral("sat"))->setChecked(true);
    dialog.findChild<QCheckBox*>(QStringLiteral("mon"))->setChecked(false);
    // From 0x1f, Monday to Friday, ticking Saturday adds 0x20 and clearing Monday takes away 0x01,
    // which gives 0x3e. The times come back unchanged.
    EXPECT_EQ(dialog.chosen(), (presence::DailyQuiet{22 * 60, 7 * 60, 0x3e}));
    dialog.findChild<QCheckBox*>(QStringLiteral("quietOn"))->setChecked(false);
    // With the box off, chosen() is empty even though times and days are still set. A dialog
    // opened with no span starts in that state too.
    EXPECT_FALSE(dialog.chosen());
    EXPECT_FALSE(QuietHoursDialog(std::nullopt).chosen());
}

TEST(QuietHoursDialog, RefusesASpanOfNoLengthOrOnNoDaySayingWhy)
{
    QuietHoursDialog dialog(presence::DailyQuiet{});
    dialog.findChild<QCheckBox*>(QStringLiteral("quietOn"))->setChecked(true);
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* why = dialog.findChild<QLabel*>(QStringLiteral("quietRefusal"));
    auto* to = dialog.findChild<QTimeEdit*>(QStringLiteral("quietTo"));
    EXPECT_TRUE(ok->isEnabled());
    to->setTime(QTime(9, 0));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(why->text(), "The quiet hours must end at another time than they start.");
    to->setTime(QTime(17, 30));
    for (const char* day : presence::dayNames)
        dialog.findChild<QCheckBox*>(QString::fromLatin1(day))->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(why->text(), "The quiet hours need at least one day.");
    // Off, nothing is refused.
    dialog.findChild<QCheckBox*>(QStringLiteral("quietOn"))->setChecked(false);
    EXPECT_TRUE(ok->isEnabled());
}

} // namespace
} // namespace pm
