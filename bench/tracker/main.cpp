// The poll tracker's speed: opening the window on a year of hourly samples and
// 50,000 events read from SQLite (reading, the record's figures and the first
// drawing of the chart), and drawing the chart again after a change of range.
#include "PollTrackerWindow.h"
#include "history/Downsampling.h"
#include "history/InstantClock.h"
#include "history/SqliteHistoryStore.h"
#include "support/SyntheticRecord.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace pm;

// Fills the history file through applyBatch, for both YearOnFile and the --write-synthetic mode of
// main. They differ in end: a constant for the benchmarks, the clock's present reading for the
// command.
void writeSynthetic(const std::filesystem::path& file, int days, std::size_t events, int64_t end)
{
    auto store = history::SqliteHistoryStore::open(file);
    const auto made = test::syntheticRecord(end, days, events);
    history::Batch batch;
    batch.samples = made.samples;
    batch.events = made.events;
    history::applyBatch(*store, batch);
}

// A year of hourly samples and 50,000 events in a temporary history file.
struct YearOnFile {
    YearOnFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pocketmin-tracker-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so the folder's name is read from
        // pattern only after this call.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        file = folder / history::historyFileName;
        writeSynthetic(file, 365, 50000, 1781481600);
    }
    ~YearOnFile()
    {
        std::error_code error;
        // The error_code overload reports a failure without throwing, since an exception leaving
        // this destructor would end the program.
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder, file;
};

YearOnFile& year()
{
    // Built on the first call, so --write-synthetic never pays for it, and kept when the library
    // reruns a benchmark with more iterations.
    static YearOnFile data;
    return data;
}

history::SystemInstantClock clock;

void BM_TrackerOpensOnAYear(benchmark::State& state)
{
    // Calling year() ahead of the loop keeps the writing of the file out of the measured time.
    const auto loader = PollTrackerWindow::fileLoader(year().file);
    for (auto _ : state) {
        auto window = std::make_unique<PollTrackerWindow>(loader, clock);
        window->resize(780, 520);
        window->reload();
        window->show();
        // grab() paints into a pixmap at once, so the drawing is timed without running the event
        // loop.
        const QPixmap shown = window->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        // Destroying the window is no part of opening it, so the timer stands still meanwhile.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    // 365 days * 24 hours + 1 = 8761, both ends counted. These counters are constants: change them
    // together with the figures in YearOnFile.
    state.counters["samples"] = 8761;
    state.counters["events"] = 50000;
}
BENCHMARK(BM_TrackerOpensOnAYear)->Unit(benchmark::kMillisecond);

void BM_TrackerRangeChange(benchmark::State& state)
{
    PollTrackerWindow window(PollTrackerWindow::fileLoader(year().file), clock);
    window.resize(780, 520);
    window.reload();
    window.show();
    // The argument serves both as a Range value and as an index into names below, so the enum's
    // order, names and DenseRange(0, 4) must agree.
    const auto range = static_cast<PollTrackerWindow::Range>(state.range(0));
    for (auto _ : state) {
        window.setRange(PollTrackerWindow::Range::Day);  // a different range each time
        window.setRange(range);
        const QPixmap drawn = window.chart()->grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
    static const char* names[] = {"day", "week", "month", "year", "all"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_TrackerRangeChange)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    // The final 0 keeps a platform the user has already set. QApplication reads the variable when
    // constructed, so this comes first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 5 && std::strcmp(argv[1], "--write-synthetic") == 0) {
        const pm::history::Instant now = pm::history::SystemInstantClock().now();
        writeSynthetic(argv[2], std::atoi(argv[3]), static_cast<std::size_t>(std::atol(argv[4])),
                       now.utc);
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
