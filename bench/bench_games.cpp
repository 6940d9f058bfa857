// The replay of a game's missed ticks: what showing a game again costs after
// it sat hidden for an hour (65,454 gallery ticks of 55 ms, 36,000 desktop-MP
// ticks of 100 ms), on the real random generator and a roster of 659 entries.
// The goal is well under 50 ms for the hour.
#include "games/MpRunner.h"
#include "games/Shootout.h"
#include "media/MediaPlayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace pm;

class SteadyClock : public Clock {
public:
    DateTime now() override { return {2026, 5, 20, 15, 0, 0, 0}; }
};

class SilentPlayer : public MediaPlayer {
public:
    void open(const std::string&) override {}
    void play(bool) override {}
    void close() override {}
    void setNotify(bool) override {}
    Completion completion() const override { return Completion::Successful; }
};

class NullGalleryHost : public GalleryHost {
public:
    void surfaceChanged(Rect) override {}
    void repaintNow() override {}
    void showDrawingNow() override {}
    void statsChanged(const std::string&) override {}
    void obituaryAdded(const std::string&) override {}
    void rosterMoved(int, int) override {}
    void rosterReplaced() override {}
    bool freeMp() override { return false; }
};

class NullRunnerHost : public MpRunnerHost {
public:
    void moveWindow(int, int) override {}
    void resizeWindow(int, int) override {}
    void surfaceChanged(Rect) override {}
    void showDrawingNow() override {}
    void hideWindow() override {}
    void showChooser() override {}
};

// 659 entries of the installed file's shape and length.
std::vector<std::string> roster()
{
    std::vector<std::string> entries;
    const char* parties[] = {"Labour", "Conservative", "Liberal Democrat"};
    for (int i = 0; i < 659; ++i)
        entries.push_back("Surname" + std::to_string(i) + ",Mr Forename MP For:  Some Constituency: "
                          + parties[i < 417 ? 0 : i < 581 ? 1 : 2]);
    return entries;
}

constexpr int64_t hourMs = 3600 * 1000;

void BM_GalleryReplayOfAnHour(benchmark::State& state)
{
    LcgRandom random(1);
    SteadyClock clock;
    SilentPlayer player;
    NullGalleryHost host;
    Shootout game(host, {random, clock, player, "/nonexistent"}, roster());
    game.setupSprite(PixelBuffer(128, 32, colors::white));
    game.FormCreate(PixelBuffer(160, 80, colors::navy));
    game.FormPaint();
    for (auto _ : state)
        game.replay(hourMs / Shootout::tickMs);
    benchmark::DoNotOptimize(game.entry(0));
    state.counters["ticks"] = static_cast<double>(hourMs / Shootout::tickMs);
}
BENCHMARK(BM_GalleryReplayOfAnHour)->Unit(benchmark::kMillisecond);

void BM_DesktopMpReplayOfAnHour(benchmark::State& state)
{
    LcgRandom random(1);
    SteadyClock clock;
    SilentPlayer player;
    NullRunnerHost host;
    Chooser chooser(roster());
    MpRunner runner(host, {random, clock, player, "/nonexistent"}, chooser);
    runner.setupSprite(PixelBuffer(128, 32, colors::white));
    runner.sizey();
    const Rect desktop{0, 0, 3200, 1080};
    for (auto _ : state)
        runner.replay(hourMs / MpRunner::tickMs, desktop);
    benchmark::DoNotOptimize(runner.left);
    state.counters["ticks"] = static_cast<double>(hourMs / MpRunner::tickMs);
}
BENCHMARK(BM_DesktopMpReplayOfAnHour)->Unit(benchmark::kMillisecond);

// The longest replay there can be: a day, past which missed time is not counted.
void BM_GalleryReplayOfADay(benchmark::State& state)
{
    LcgRandom random(1);
    SteadyClock clock;
    SilentPlayer player;
    NullGalleryHost host;
    Shootout game(host, {random, clock, player, "/nonexistent"}, roster());
    game.setupSprite(PixelBuffer(128, 32, colors::white));
    game.FormCreate(PixelBuffer());
    game.FormPaint();
    for (auto _ : state)
        game.replay(MissedTicks::maxMillis / Shootout::tickMs);
    benchmark::DoNotOptimize(game.entry(0));
}
BENCHMARK(BM_GalleryReplayOfADay)->Unit(benchmark::kMillisecond);

} // namespace
