// The desktop MP's rules: the drift and its four chances, the wrap round a
// virtual desktop of two monitors, the party from the chooser's selection,
// dragging, the right button, the kill, the replay of hidden ticks, and the
// living figure on the surface before a window shown again appears.
#include "games/MpRunner.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"

#include <gtest/gtest.h>

#include <random>

namespace pm::test {
namespace {

using Log = std::vector<std::string>;

// A 1280 x 1024 monitor left of a 1920 x 1080 primary one.
constexpr Rect twoMonitors{-1280, 0, 3200, 1080};

// Members are built in declaration order, so the runner comes last, after the fakes and the
// chooser its constructor is given, and is destroyed first.
struct RunnerRig {
    explicit RunnerRig(std::vector<std::string> roster = smallRoster(),
                       PixelBuffer sheet = PixelBuffer(128, 32, colors::white))
        : chooser(std::move(roster)), runner(host, {random, clock, effects, dir.path()}, chooser)
    {
        // The kill opens this file from the rig's folder.
        dir.write("laser.pbx", "RIFF");
        runner.setupSprite(std::move(sheet));
        runner.sizey();
    }
    // A tick in which no drift changes.
    void quietTick(Rect desktop = twoMonitors)
    {
        // Each of the four chances succeeds on a 0, so four 1s leave the drift alone while the
        // figure still moves by it.
        random.expect(100, 1).expect(100, 1).expect(100, 1).expect(100, 1);
        runner.Timer1Timer(desktop);
    }

    TempDir dir;
    ScriptedRandom random;
    FixedClock clock;
    FakePlayer effects;
    FakeRunnerHost host;
    Chooser chooser;
    MpRunner runner;
};

TEST(MpRunner, StartsStillAt312By160FifteenWide)
{
    RunnerRig rig;
    EXPECT_EQ(rig.host.width, 15);
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(312, 160));
    rig.quietTick();
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(312, 160));
    EXPECT_TRUE(rig.random.done());
}

TEST(MpRunner, FourOneInAHundredChancesChangeTheDriftInOrder)
{
    RunnerRig rig;
    // The first two chances hit and each draws a new drift out of twenty: 0 gives -11 across and
    // 19 gives 8 down. The 7 and 99 miss, so no further draw follows them.
    rig.random.expect(100, 0).expect(20, 0).expect(100, 0).expect(20, 19);
    rig.random.expect(100, 7).expect(100, 99);
    rig.runner.Timer1Timer(twoMonitors);
    EXPECT_EQ(std::tie(rig.runner.driftX, rig.runner.driftY), std::make_tuple(-11, 8));
    // The move uses the drift of before the chances.
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(312, 160));

    // Now the new drift applies: 312 - 11 = 301 and 160 + 8 = 168.
    rig.quietTick();
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(301, 168));
    EXPECT_EQ(rig.host.at, std::make_pair(301, 168));

    // The third and fourth chances stop the drift on both axes and need no second draw.
    rig.random.expect(100, 1).expect(100, 1).expect(100, 0).expect(100, 0);
    rig.runner.Timer1Timer(twoMonitors);
    EXPECT_EQ(std::tie(rig.runner.driftX, rig.runner.driftY), std::make_tuple(0, 0));
    EXPECT_TRUE(rig.random.done());
}

TEST(MpRunner, WrapsRoundTheWholeVirtualDesktop)
{
    struct Case {
        const char* name;
        int left, top, driftX, driftY;
        int wantLeft, wantTop;
    };
    // The figure may go 20 pixels beyond the left and top edges, and as far as the right and
    // bottom ones, before it wraps. From -1295 a drift of -6 gives -1301, past -1300, so it
    // reappears at 1920; from -1294 it lands exactly on -1300 and stays. On the right 1918 + 3 =
    // 1921 wraps, while 1917 + 3 = 1920 does not.
    const Case cases[] = {
        {"off the left monitor's left edge", -1295, 500, -6, 0, 1920, 500},
        {"just inside the left margin", -1294, 500, -6, 0, -1300, 500},
        {"off the right edge", 1918, 500, 3, 0, -1300, 500},
        {"exactly at the right edge", 1917, 500, 3, 0, 1920, 500},
        {"off the top", 400, -15, 0, -6, 400, 1080},
        {"off the bottom", 400, 1078, 0, 3, 400, -20},
        {"a corner: both at once", 1919, 1079, 2, 2, -1300, -20},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so position, drift and queued draws start clean.
        RunnerRig rig;
        rig.runner.left = c.left;
        rig.runner.top = c.top;
        rig.runner.driftX = c.driftX;
        rig.runner.driftY = c.driftY;
        rig.quietTick();
        EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::tie(c.wantLeft, c.wantTop))
            << c.name;
    }
}

TEST(MpRunner, ThePartyComesFromTheChoosersSelectionTheFirstWhenNone)
{
    RunnerRig rig;
    // Starts at -2, which is neither a row nor the -1 of no selection, so a 0 afterwards proves
    // that the callback ran.
    int told = -2;
    rig.chooser.selectionMade = [&told](int row) { told = row; };
    // With nothing selected, the tick itself selects row 0 and reports it through selectionMade.
    rig.quietTick();
    EXPECT_EQ(rig.chooser.selected(), 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(rig.runner.mp.Currentframe(), 2);  // Abbot, Labour

    // Pairs of chooser row and expected frame. Rows 1 and 6 share frame 1, so the frame follows
    // the party, not the row.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 3}, {6, 1}, {7, 2}};
    for (const auto& [row, frame] : cases) {
        rig.chooser.select(row);
        rig.quietTick();
        EXPECT_EQ(rig.runner.mp.Currentframe(), frame) << row;
        EXPECT_EQ(rig.chooser.selected(), row);
    }
}

// A tick draws the current frame first and then takes the frame of the selected party, so a new
// choice reaches the surface one tick later. That is why each selection is followed by two ticks.
// The four ticks log just two drawings: frame 1 on the first and frame 2 on the fourth.
TEST(MpRunner, DrawsTheLivingFigureAtItsFrameOffsetAndNeverTheDead)
{
    RunnerRig rig;
    rig.chooser.select(1);
    rig.quietTick();  // draws frame 1 (the start), then takes the blue one
    rig.quietTick();
    EXPECT_EQ(rig.runner.mp.PlaceX(), -8);
    rig.chooser.select(0);
    rig.quietTick();
    rig.quietTick();
    EXPECT_EQ(rig.runner.mp.PlaceX(), -5);
    EXPECT_EQ(rig.host.log, (Log{"width 15", "drawn", "drawn"}));  // only new frames show
}

TEST(MpRunner, DragsByTheTopLeftCornerAndTheRightButtonOpensTheChooser)
{
    RunnerRig rig;
    rig.runner.dg(10, 5);  // no button held: nothing
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(312, 160));
    // Movement counts only between follow() and drop(). The offsets add up: 312 + 10 - 3 = 319 and
    // 160 + 5 + 2 = 167.
    rig.runner.follow();
    rig.runner.dg(10, 5);
    rig.runner.dg(-3, 2);
    EXPECT_EQ(std::tie(rig.runner.left, rig.runner.top), std::make_tuple(319, 167));
    EXPECT_EQ(rig.host.at, std::make_pair(319, 167));

    // Releasing ends the drag either way; the argument decides whether the chooser opens.
    rig.runner.drop(false);
    EXPECT_FALSE(rig.runner.dragging);
    EXPECT_EQ(rig.host.chooserShows, 0);
    rig.runner.follow();
    rig.runner.drop(true);
    EXPECT_EQ(rig.host.chooserShows, 1);
}

TEST(MpRunner, TheKillShowsTheDeadFigureWideThenHidesIt)
{
    RunnerRig rig;
    // Drops the width entry logged during set-up, so the log holds the kill alone.
    rig.host.log.clear();
    rig.runner.closy();
    EXPECT_EQ(rig.runner.mp.Currentframe(), 4);
    EXPECT_EQ(rig.runner.mp.PlaceX(), -5);
    // The window widens before the corpse is drawn, and narrows again before it is hidden, so the
    // next showing starts at the living width.
    EXPECT_EQ(rig.host.log, (Log{"width 25", "drawn", "show drawing", "width 15", "hide"}));
    // The sound is played to its end and then closed.
    EXPECT_EQ(rig.effects.log,
              (Log{"open " + (rig.dir / "laser.pbx").string(), "play wait", "close"}));
    EXPECT_EQ(rig.runner.width, 15);
}

TEST(MpRunner, ADeviceErrorLeavesTheDeadFigureVisibleAndWide)
{
    RunnerRig rig;
    rig.host.log.clear();
    rig.effects.failOnOpen = true;
    // The error leaves closy() after the widening and drawing but before the later steps, so
    // nothing narrows or hides the window. The player is closed all the same.
    EXPECT_THROW(rig.runner.closy(), DeviceError);
    EXPECT_EQ(rig.host.log, (Log{"width 25", "drawn"}));
    EXPECT_EQ(rig.effects.log.back(), "close");
    EXPECT_EQ(rig.runner.width, 25);
    // The first tick sets the living frame back, the second draws it.
    rig.quietTick();
    rig.quietTick();
    EXPECT_EQ(rig.host.log.back(), "drawn");
}

TEST(MpRunner, ShownAgainAfterAKillHeIsAliveBeforeAnyTick)
{
    // Each cell a colour of its own: blue, red, yellow, and the corpse black.
    PixelBuffer sheet(128, 32, colors::white);
    const Pixel cells[] = {rgb(0, 0, 255), colors::red, colors::yellow, colors::black};
    // Frames count from 1 and cells from 0, so the red cell at index 1 is frame 2.
    for (int frame = 0; frame < 4; ++frame)
        sheet.fillRect({frame * 32, 0, 32, 32}, cells[frame]);
    // Shown again at once, and after three ticks' worth of hiding.
    for (const int hiddenMs : {0, 350}) {
        SCOPED_TRACE(hiddenMs);
        RunnerRig rig(smallRoster(), sheet);
        rig.chooser.select(0);  // Labour: red
        rig.runner.shown(twoMonitors);
        // The first tick takes the red frame and the second draws it.
        rig.quietTick();
        rig.quietTick();
        // Column 7 is the middle of the 15-pixel living figure and row 16 the middle of the
        // 32-pixel cell.
        ASSERT_EQ(rig.runner.surface.pixel(7, 16), colors::red);
        rig.runner.closy();
        rig.runner.hidden();
        // Hiding leaves the corpse on the surface, so the red found later must come from shown().
        ASSERT_EQ(rig.runner.surface.pixel(7, 16), colors::black);

        rig.clock.advance(hiddenMs);
        // Each replayed tick makes the same four draws as a live one, so they must be scripted
        // before shown() runs.
        for (int tick = 0; tick < hiddenMs / MpRunner::tickMs; ++tick)
            rig.random.expect(100, 1).expect(100, 1).expect(100, 1).expect(100, 1);
        rig.host.log.clear();
        rig.runner.shown(twoMonitors);
        EXPECT_TRUE(rig.random.done());
        EXPECT_EQ(rig.runner.mp.Currentframe(), 2);
        // Checks the full living width, so that no column of the corpse is left.
        for (int x = 0; x < MpRunner::aliveWidth; ++x)
            EXPECT_EQ(rig.runner.surface.pixel(x, 16), colors::red) << x;
        // One drawing in all: the replayed ticks log none of their own.
        EXPECT_EQ(rig.host.log, (Log{"drawn"}));
    }
}

// With no row to select, the tick leaves the selection at -1 and falls back to frame 3.
TEST(MpRunner, AnEmptyRosterGivesAYellowFigureAndNoSelection)
{
    RunnerRig rig(std::vector<std::string>{});
    rig.quietTick();
    EXPECT_EQ(rig.chooser.selected(), -1);
    EXPECT_EQ(rig.runner.mp.Currentframe(), 3);
}

TEST(MpRunner, ReplayingHiddenTicksMatchesTickingThrough)
{
    // A fixed seed repeats the same waiting times on each run with a given standard library.
    std::mt19937 pick(7);
    for (int round = 0; round < 40; ++round) {
        const int elapsed = std::uniform_int_distribution<int>(0, 600000)(pick);
        RunnerRig ticking, hidden;  // hidden from their creation, as at start-up
        for (RunnerRig* rig : {&ticking, &hidden}) {
            // Both rigs get the same seed, so a replay that skipped, added or reordered a draw
            // would soon drift apart from the live run.
            rig->random.allowUnscripted(500u + round);
            rig->runner.driftX = -9;  // to cross edges more often
            rig->runner.driftY = 7;
        }
        // Whole ticks only; the remainder of the elapsed time counts for neither rig.
        for (int i = 0; i < elapsed / MpRunner::tickMs; ++i)
            ticking.runner.Timer1Timer(twoMonitors);
        hidden.clock.advance(elapsed);
        // shown() replays the ticks missed since hiding and returns how many there were.
        EXPECT_EQ(hidden.runner.shown(twoMonitors), elapsed / MpRunner::tickMs);

        const MpRunner& a = ticking.runner;
        const MpRunner& b = hidden.runner;
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(std::tie(a.left, a.top, a.driftX, a.driftY),
                  std::tie(b.left, b.top, b.driftX, b.driftY));
        EXPECT_EQ(a.mp.Currentframe(), b.mp.Currentframe());
        EXPECT_EQ(ticking.chooser.selected(), hidden.chooser.selected());
        // The host must also have been moved to the final position, not just the runner's own
        // fields.
        EXPECT_EQ(hidden.host.at, std::make_pair(b.left, b.top));
    }
}

// A runner made long after the program started, counted from that start, is
// where one made at the start would be: the ticks of the whole time replay.
TEST(MpRunner, MadeLateButCountedFromTheStartItReplaysTheWholeTime)
{
    RunnerRig early;
    early.random.allowUnscripted(77);
    early.clock.advance(9000);

    RunnerRig late;
    late.random.allowUnscripted(77);
    const DateTime start = late.clock.now();
    late.clock.advance(4000);
    late.runner.sizey();  // made now: it would count from here
    late.runner.countFrom(start);
    late.clock.advance(5000);

    EXPECT_EQ(late.runner.shown(twoMonitors), 9000 / MpRunner::tickMs);
    EXPECT_EQ(early.runner.shown(twoMonitors), 9000 / MpRunner::tickMs);
    EXPECT_EQ(std::tie(early.runner.left, early.runner.top, early.runner.driftX, early.runner.driftY),
              std::tie(late.runner.left, late.runner.top, late.runner.driftX, late.runner.driftY));
}

} // namespace
} // namespace pm::test
