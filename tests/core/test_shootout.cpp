// The shooting gallery's rules: the first paint, the walk, one shot a target
// and its strict hit box, escape before kill, the kill and its obituary, the
// roster's moves, and the replay of ticks missed while the window was hidden.
#include "games/Shootout.h"
#include "support/Fakes.h"
#include "support/GameFakes.h"
#include "support/HistoryFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace pm::test {
namespace {

bool samePixels(const PixelBuffer& a, const PixelBuffer& b)
{
    return a.width() == b.width() && a.height() == b.height()
        && std::equal(a.data(), a.data() + static_cast<std::size_t>(a.width()) * a.height(), b.data());
}

using Log = std::vector<std::string>;

PixelBuffer figureSheet()
{
    // Four white cells with a coloured block each, so draws can be seen.
    PixelBuffer sheet(128, 32, colors::white);
    const Pixel colours[] = {colors::navy, colors::red, colors::yellow, colors::black};
    for (int f = 0; f < 4; ++f)
        sheet.fillRect({f * 32 + 8, 4, 15, 26}, colours[f]);
    return sheet;
}

struct GalleryRig {
    explicit GalleryRig(std::vector<std::string> roster = smallRoster())
        : game(host, {random, clock, effects, dir.path()}, std::move(roster))
    {
        for (const char* sound : {"hit1.pbx", "hit2.pbx"})
            dir.write(sound, "RIFF");
        game.setupSprite(figureSheet());
        game.FormCreate(PixelBuffer(160, 80, colors::navy));
    }
    // The first paint with the figure's height and the first pick.
    void firstPaint(int32_t y, int32_t pick)
    {
        random.expect(Shootout::outerHeight - 50, y).expect(count() - game.killCount, pick);
        game.FormPaint();
    }
    int32_t count() const { return static_cast<int32_t>(game.roster().size()); }
    std::string sound(const char* name) const { return "open " + (dir / name).string(); }
    // A tick that walks 5 + a + b + c pixels, with no jerk back.
    void tickWalking(int a, int b, int c)
    {
        random.expect(6, a).expect(6, b).expect(6, c).expect(3, 0);
        game.Timer1Timer();
    }

    TempDir dir;
    ScriptedRandom random;
    FixedClock clock;
    FakePlayer effects;
    FakeGalleryHost host;
    Shootout game;
};

TEST(Shootout, FirstPaintSetsTheGameUpAndStartsTheTimer)
{
    GalleryRig rig;
    EXPECT_EQ(rig.game.stats(), "Lab:324  Con :160  Othr:26");
    EXPECT_FALSE(rig.game.timerEnabled());
    rig.firstPaint(40, 3);  // Dunn (Labour) comes on

    EXPECT_TRUE(rig.random.done());
    EXPECT_TRUE(rig.game.armed);
    EXPECT_TRUE(rig.game.timerEnabled());
    EXPECT_FALSE(rig.game.firstPaint);
    EXPECT_EQ(std::tie(rig.game.labLeft, rig.game.conLeft, rig.game.othrLeft),
              std::make_tuple(417, 164, 78));
    EXPECT_EQ(rig.game.MBSprite1.PlaceX(), 145);
    EXPECT_EQ(rig.game.MBSprite1.PlaceY(), 40);
    EXPECT_EQ(rig.game.MBSprite1.Currentframe(), 2);
    // Dunn to the top; Abbot, now second, to the fifth place.
    EXPECT_EQ(rig.game.roster()[0].substr(0, 4), "Dunn");
    EXPECT_EQ(rig.game.roster()[5].substr(0, 5), "Abbot");
    EXPECT_EQ(rig.host.moves, (std::vector<std::pair<int, int>>{{3, 0}, {1, 5}}));

    // A later paint only tiles again.
    rig.game.FormPaint();
    EXPECT_TRUE(rig.random.done());
}

TEST(Shootout, ATickWalksWithFourOrFiveDrawsAndShowsTheCounters)
{
    GalleryRig rig;
    rig.firstPaint(40, 0);
    rig.tickWalking(1, 2, 3);
    EXPECT_EQ(rig.game.MBSprite1.PlaceX(), 145 + 5 + 1 + 2 + 3);
    EXPECT_EQ(rig.host.changed.size(), 4u);  // four draws
    EXPECT_EQ(rig.host.stats, "lab:417 Con:164 othr:78");

    rig.random.expect(6, 5).expect(6, 5).expect(6, 5).expect(3, 1).expect(6, 0);
    rig.game.Timer1Timer();
    EXPECT_EQ(rig.game.MBSprite1.PlaceX(), 156 + 5 + 15 - 16);
    EXPECT_EQ(rig.host.changed.size(), 9u);  // five draws
    EXPECT_TRUE(rig.random.done());
}

TEST(Shootout, TheHitBoxIsStrictOnAllFourSides)
{
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{1, 1, true},   {31, 31, true},  {16, 16, true}, {0, 16, false},
                          {32, 16, false}, {16, 0, false}, {16, 32, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        GalleryRig rig;
        rig.firstPaint(40, 0);  // Abbot, Labour, at (145, 40)
        rig.game.shot(145 + c.dx, 40 + c.dy);
        rig.game.BANG();
        EXPECT_EQ(rig.game.labLeft, c.hit ? 416 : 417) << c.dx << "," << c.dy;
        EXPECT_EQ(rig.game.MBSprite1.Currentframe(), c.hit ? 4 : 2);
        EXPECT_FALSE(rig.game.armed);
        EXPECT_EQ(rig.effects.log, (Log{rig.sound("hit1.pbx"), "play wait", "close"}));
    }
}

TEST(Shootout, AHitLowersOnlyItsPartysCounter)
{
    const std::pair<int32_t, std::tuple<int, int, int>> cases[] = {
        {0, {416, 164, 78}},  // Labour
        {1, {417, 163, 78}},  // Conservative
        {2, {417, 164, 77}},  // Green
        {6, {417, 163, 78}},  // both parties named: blue
    };
    for (const auto& [pick, counters] : cases) {
        GalleryRig rig;
        rig.firstPaint(40, pick);
        rig.game.shot(150, 50);
        rig.game.BANG();
        EXPECT_EQ(std::tie(rig.game.labLeft, rig.game.conLeft, rig.game.othrLeft), counters)
            << pick;
    }
}

TEST(Shootout, EachTargetGetsOneShotSoADoubleClickFiresOnce)
{
    GalleryRig rig;
    rig.firstPaint(40, 0);
    rig.game.shot(150, 50);
    rig.game.BANG();
    rig.game.BANG();  // the double click's second event
    EXPECT_EQ(rig.game.labLeft, 416);
    EXPECT_EQ(rig.effects.log, (Log{rig.sound("hit1.pbx"), "play wait", "close"}));
    // The shot shows the drawing before the interface waits for the sound.
    EXPECT_EQ(rig.host.log, (Log{"show drawing"}));
}

TEST(Shootout, AKillIsListedOnTheNextTickAndTheVictimGoesToTheEnd)
{
    GalleryRig rig;
    rig.firstPaint(40, 1);  // Baker, Conservative: " Mr Bob  Baker"
    rig.game.shot(150, 50);
    rig.game.BANG();
    rig.effects.log.clear();
    rig.host.moves.clear();

    // Walk, then the kill: a new height, the dying sound, the next pick among
    // all but the dead.
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 7).expect(8, 3);
    rig.game.Timer1Timer();

    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.game.obituary(), (Log{" Mr Bob  Baker"}));
    EXPECT_EQ(rig.host.obituary, rig.game.obituary());
    EXPECT_EQ(rig.game.killCount, 1);
    EXPECT_TRUE(rig.game.armed);
    EXPECT_EQ(rig.game.MBSprite1.PlaceX(), 172);
    EXPECT_EQ(rig.game.MBSprite1.PlaceY(), 7);
    EXPECT_EQ(rig.effects.log, (Log{rig.sound("hit2.pbx"), "play wait", "close"}));
    EXPECT_EQ(rig.host.moves, (std::vector<std::pair<int, int>>{{3, 0}, {1, 7}}));
    EXPECT_EQ(rig.game.roster().back().substr(0, 5), "Baker");
    EXPECT_EQ(rig.game.MBSprite1.Currentframe(), 1);  // Eve, Conservative

    // The next pick leaves the dead at the end out of reach.
    rig.game.shot(rig.game.MBSprite1.PlaceX() + 5, rig.game.MBSprite1.PlaceY() + 5);
    rig.game.BANG();
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 0).expect(7, 6);
    rig.game.Timer1Timer();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.game.killCount, 2);
    EXPECT_EQ(rig.game.roster()[6].substr(0, 5), "Baker");
    EXPECT_EQ(rig.game.roster()[7].substr(0, 3), "Eve");
}

TEST(Shootout, EveryKillIsRecordedAReplayedOneTooAndAFreedMpOnceWhileHeIsOut)
{
    GalleryRig rig;
    SetInstantClock instants;
    MemorySink sink;
    history::Recorder recorder{instants, sink};
    rig.game.setRecord(&recorder);
    rig.firstPaint(40, 1);  // Baker
    rig.game.shot(150, 50);
    rig.game.BANG();
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 7).expect(8, 3);
    rig.game.Timer1Timer();
    ASSERT_TRUE(rig.random.done());

    // Eve shot, and killed in the one tick replayed when the window is back.
    rig.game.shot(rig.game.MBSprite1.PlaceX() + 5, rig.game.MBSprite1.PlaceY() + 5);
    rig.game.BANG();
    rig.game.hidden();
    rig.clock.advance(Shootout::tickMs);
    rig.random.allowUnscripted(3);
    ASSERT_EQ(rig.game.shown(), 1);
    ASSERT_EQ(rig.game.obituary().size(), 2u);

    rig.game.FreeClick();
    rig.game.FreeClick();  // he is out already
    rig.host.mpOut = false;  // killed or put away meanwhile
    rig.game.FreeClick();

    recorder.flush();
    std::vector<std::pair<history::EventKind, std::string>> recorded;
    for (const history::Event& event : sink.store.events(INT64_MIN, INT64_MAX))
        recorded.emplace_back(event.kind, event.text);
    using history::EventKind;
    EXPECT_EQ(recorded, (std::vector<std::pair<EventKind, std::string>>{
                            {EventKind::MpShot, " Mr Bob  Baker"},
                            {EventKind::MpShot, rig.game.obituary()[1]},
                            {EventKind::MpFreed, ""},
                            {EventKind::MpFreed, ""}}));
    EXPECT_TRUE(sink.store.samples(INT64_MIN, INT64_MAX).empty());
}

TEST(Shootout, AFigureShotAtTheRightEdgeEscapesUnlisted)
{
    GalleryRig rig;
    rig.firstPaint(40, 0);
    rig.game.MBSprite1.setPlace(Shootout::outerWidth - 32 - 5, 40);
    rig.game.shot(rig.game.MBSprite1.PlaceX() + 5, 45);
    rig.game.BANG();
    ASSERT_EQ(rig.game.labLeft, 416);

    // The walk reaches the edge: escape, a new height, a new target whose
    // predecessor goes back to the fifth place; no kill follows.
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 20).expect(8, 2);
    rig.game.Timer1Timer();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.game.labLeft, 416);
    EXPECT_TRUE(rig.game.obituary().empty());
    EXPECT_EQ(rig.game.killCount, 0);
    EXPECT_TRUE(rig.game.armed);
    EXPECT_EQ(rig.game.MBSprite1.PlaceX(), 172);
    EXPECT_EQ(rig.host.log.back(), "repaint");
    EXPECT_EQ(rig.game.roster()[5].substr(0, 5), "Abbot");
}

TEST(Shootout, AClickWhileUnarmedNeitherSoundsNorHits)
{
    GalleryRig rig;
    rig.game.shot(150, 50);
    rig.game.BANG();  // before the first paint the gun is not armed
    EXPECT_TRUE(rig.effects.log.empty());
    EXPECT_EQ(rig.game.MBSprite1.Currentframe(), 1);
}

TEST(Shootout, WithEveryEntryKilledThePickIsAlwaysTheFirstWithoutADraw)
{
    GalleryRig rig;
    rig.firstPaint(40, 0);
    rig.game.killCount = 8;
    rig.game.shot(150, 50);
    rig.game.BANG();
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 0);  // no pick drawn
    rig.game.Timer1Timer();
    EXPECT_TRUE(rig.random.done());
    EXPECT_EQ(rig.game.killCount, 9);
}

TEST(Shootout, AnEmptyRosterPlaysWithTheFixedCounters)
{
    GalleryRig rig(std::vector<std::string>{});
    rig.random.expect(Shootout::outerHeight - 50, 10);  // no pick from an empty list
    rig.game.FormPaint();
    EXPECT_EQ(rig.game.MBSprite1.Currentframe(), 3);
    rig.game.shot(150, 20);
    rig.game.BANG();
    rig.random.expect(6, 0).expect(6, 0).expect(6, 0).expect(3, 0);
    rig.random.expect(Shootout::outerHeight - 150, 0);
    rig.game.Timer1Timer();
    EXPECT_EQ(rig.game.othrLeft, 77);
    EXPECT_EQ(rig.game.obituary(), (Log{" "}));
    EXPECT_EQ(rig.game.killCount, 1);
}

TEST(Shootout, ADeviceErrorOnTheShotStopsTheHandlerBeforeTheHitTest)
{
    GalleryRig rig;
    rig.firstPaint(40, 0);
    rig.effects.failOnOpen = true;
    rig.game.shot(150, 50);
    EXPECT_THROW(rig.game.BANG(), DeviceError);
    EXPECT_EQ(rig.effects.log, (Log{rig.sound("hit1.pbx"), "close"}));
    EXPECT_EQ(rig.game.labLeft, 417);
    EXPECT_TRUE(rig.game.armed);
}

TEST(Shootout, MissingSoundFilesAreSilence)
{
    GalleryRig rig;
    std::filesystem::remove(rig.dir / "hit1.pbx");
    rig.firstPaint(40, 0);
    rig.game.shot(150, 50);
    rig.game.BANG();
    EXPECT_TRUE(rig.effects.log.empty());
    EXPECT_EQ(rig.game.labLeft, 416);
}

// The replay of missed ticks leaves the game as ticking through would have:
// two games on the same seed, one ticking, one hidden for the same time.
TEST(Shootout, ReplayingMissedTicksMatchesTickingThrough)
{
    std::mt19937 pick(20260615);
    for (int round = 0; round < 40; ++round) {
        const int elapsed = std::uniform_int_distribution<int>(0, 120000)(pick);
        const bool shotFirst = round % 3 == 0;  // a kill still to be processed
        GalleryRig ticking, hidden;
        for (GalleryRig* rig : {&ticking, &hidden}) {
            rig->random.allowUnscripted(1000u + round);
            rig->game.FormPaint();
            if (shotFirst) {
                rig->game.shot(rig->game.MBSprite1.PlaceX() + 3, rig->game.MBSprite1.PlaceY() + 3);
                rig->game.BANG();
            }
        }
        for (int i = 0; i < elapsed / Shootout::tickMs; ++i)
            ticking.game.Timer1Timer();

        hidden.game.hidden();
        EXPECT_TRUE(hidden.game.surface.empty());  // given back while unseen
        hidden.clock.advance(elapsed);
        EXPECT_EQ(hidden.game.shown(), elapsed / Shootout::tickMs);
        ticking.game.FormPaint();  // a repaint of the window never hidden
        EXPECT_TRUE(samePixels(ticking.game.surface, hidden.game.surface));

        const Shootout& a = ticking.game;
        const Shootout& b = hidden.game;
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(a.roster(), b.roster());
        EXPECT_EQ(a.obituary(), b.obituary());
        EXPECT_EQ(a.stats(), b.stats());
        EXPECT_EQ(std::tie(a.labLeft, a.conLeft, a.othrLeft, a.killCount, a.armed),
                  std::tie(b.labLeft, b.conLeft, b.othrLeft, b.killCount, b.armed));
        EXPECT_EQ(a.MBSprite1.PlaceX(), b.MBSprite1.PlaceX());
        EXPECT_EQ(a.MBSprite1.PlaceY(), b.MBSprite1.PlaceY());
        EXPECT_EQ(a.MBSprite1.Currentframe(), b.MBSprite1.Currentframe());
        EXPECT_TRUE(hidden.host.changed.empty() || elapsed < Shootout::tickMs);
        EXPECT_EQ(hidden.host.stats, elapsed >= Shootout::tickMs ? b.stats() : "");
    }
}

TEST(Shootout, NothingIsReplayedBeforeTheFirstPaintOrWhenTheClockGoesBack)
{
    GalleryRig rig;
    rig.game.hidden();
    rig.clock.advance(60000);
    rig.random.expect(Shootout::outerHeight - 50, 0).expect(8, 0);
    EXPECT_EQ(rig.game.shown(), 0);  // the first paint, no ticks
    rig.game.hidden();
    rig.clock.advance(-30000);
    EXPECT_EQ(rig.game.shown(), 0);
    EXPECT_TRUE(rig.random.done());
}

} // namespace
} // namespace pm::test
