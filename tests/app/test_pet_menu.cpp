// The pet's menu on the real pet window, offscreen: its entries in order, a
// right-click that opens it only where no control takes the click, and what
// each entry does to the window, the sound and the settings file.
#include "DesktopMpWindow.h"
#include "MpChooser.h"
#include "PetMenu.h"
#include "PetPresence.h"
#include "PetWindow.h"
#include "QuietHoursDialog.h"
#include "platform/IniFile.h"
#include "platform/SdlMediaPlayer.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm {
namespace {

// The fakes and the folder are declared ahead of the window and the presence built on them, so
// they outlive both. Tests move time by writing to clock.time and then calling reconsider() or
// anim() themselves.
struct MenuRig {
    MenuRig()
    {
        // The settings file and the install folder must exist before the window and the presence
        // are built, since both are given these paths.
        dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nsounds=1\n");
        std::filesystem::create_directories(dir / "install");
        random.allowUnscripted(3);
        window = std::make_unique<PetWindow>(
            PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
        presence = std::make_unique<PetPresence>(dir / "pimbo.INI", clock, *window, nullptr);
        presence->start();
        window->show();
    }
    ~MenuRig()
    {
        // The presence was built on a reference to the window, so it has to go first.
        presence.reset();
        window.reset();
    }
    QAction* entry(const char* name) const { return presence->menu()->entry(name); }
    // "missing" comes back only for an absent key, which lets a test tell a key that was never
    // written from one written as empty.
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
};

TEST(PetMenu, HasItsEntriesInOrderWithHelpAndQuitLast)
{
    MenuRig rig;
    QStringList texts;
    for (QAction* action : rig.presence->menu()->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Hide Pimbo", "Mute", "Quiet for an hour", "Quiet until tomorrow",
                                  "Quiet hours\u2026", "Keep on top",
                                  "Step aside for full-screen windows", "Help", "Quit"}));
    EXPECT_TRUE(rig.entry(PetMenu::muteEntry)->isCheckable());
    EXPECT_TRUE(rig.entry(PetMenu::keepOnTopEntry)->isCheckable());
    EXPECT_TRUE(rig.entry(PetMenu::stepAsideEntry)->isCheckable());

    // Another entry goes in at a named place; Help and Quit stay last.
    auto* extra = new QAction(QStringLiteral("Poll tracker\u2026"), rig.presence->menu());
    // The new entry lands directly before Help, so the menu ends extra, Help, Quit, which puts the
    // extra at size() - 3.
    rig.presence->menu()->insertEntry(PetMenu::helpEntry, extra);
    const auto actions = rig.presence->menu()->actions();
    EXPECT_EQ(actions.at(actions.size() - 3), extra);
    EXPECT_EQ(actions.last(), rig.entry(PetMenu::quitEntry));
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
    // "Show Pimbo" (or a double click on the tray icon) ends it.
    rig.entry(PetMenu::hideShowEntry)->trigger();
    EXPECT_TRUE(rig.window->isVisible());
    // Showing him leaves the key in place with an empty value; had it been removed, key() would
    // return "missing".
    EXPECT_EQ(rig.key("quietuntil"), "");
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
    form3.show();
    ASSERT_TRUE(free1.isVisible());  // the chooser opens beside him
    // Closed before the quiet begins, so only the freed MP counts as up when the windows are put
    // away.
    free1.hide();

    rig.entry(PetMenu::quietHourEntry)->trigger();
    EXPECT_FALSE(form3.isVisible());
    EXPECT_FALSE(rig.window->isVisible());
    // 14:30 becomes 16:30, an hour past the end of the quiet.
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
    // Emitting the signal by hand runs what is connected to the menu's opening without putting it
    // on screen. The rig's file has no stepaside key, so a ticked entry here shows that on is the
    // default.
    emit rig.presence->menu()->aboutToShow();
    EXPECT_TRUE(rig.entry(PetMenu::stepAsideEntry)->isChecked());
    rig.entry(PetMenu::stepAsideEntry)->trigger();
    EXPECT_EQ(rig.key("stepaside"), "0");
    // Hiding needs a way back: without a tray it is not offered.
    EXPECT_EQ(rig.entry(PetMenu::hideShowEntry)->isEnabled(), QSystemTrayIcon::isSystemTrayAvailable());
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

} // namespace
} // namespace pm
