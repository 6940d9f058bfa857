// One life tick of a settled pet on the real random generator, with a window
// host whose calls do nothing and sheets of the real sizes. The tick draws the
// pet and the bar on every run, and that cannot be taken out of it cleanly, so
// the pet's and the bar's drawings are measured on their own beside it (the
// tick without drawing is about the first figure less the other two), and the
// same tick is measured once more on empty sheets, where every drawing call
// is still made but has no pixels to move.
#include "history/BackgroundWriter.h"
#include "history/InstantClock.h"
#include "history/SqliteHistoryStore.h"
#include "pet/Ploxby.h"

#include "NullHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using namespace pm;

class SteadyClock : public Clock {
public:
    DateTime now() override { return {2026, 5, 20, 15, 0, 0, 0}; }
};

// A settings folder holding a healthy pet and a small statements database,
// removed again at the end.
class SettingsFolder {
public:
    SettingsFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pocketmin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        std::ofstream out(path / "pimbo.INI");
        out << "[pimbo1]\nhealth=100\npopular=10\nhunger=40\nselfsuf=0\nsounds=0\n"
               "social=0\nenvironment=0\neurope=0\ngeneral=0\neconomic=0\ndefence=0\n";
        for (const char* area : {"social", "environment", "europe", "economic", "general", "defence"}) {
            out << '[' << area << "]\nnumber=4\n";
            for (int i = 1; i <= 4; ++i)
                out << i << "=We will consult on the " << area << " consultation, part " << i << '\n';
            out << '[' << area << "s]\n1=-1\n2=0\n3=1\n4=0\n";
        }
    }
    ~SettingsFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

struct Rig {
    explicit Rig(bool sheets = true)
        : random(12345u),
          pet(host, random, clock, effects, music, PetPaths{folder.path / "pimbo.INI", folder.path})
    {
        if (sheets)
            pet.setupSprites(PixelBuffer(700, 2100, rgb(248, 248, 8)),
                             PixelBuffer(38, 37, rgb(248, 248, 8)),
                             PixelBuffer(480, 20, colors::black));
        else
            pet.setupSprites(PixelBuffer(), PixelBuffer(), PixelBuffer());
        pet.stt();
        for (int i = 0; i < 2000; ++i) {  // settle: ten minutes of life
            pet.anim();
            if (i % 10 == 9)
                pet.mess();
        }
    }
    SettingsFolder folder;
    bench::NullHost host;
    bench::NullPlayer effects, music;
    SteadyClock clock;
    LcgRandom random;
    Ploxby pet;
};

void BM_LifeTick(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.pet.anim();
    benchmark::DoNotOptimize(rig.pet.hunger);
}
BENCHMARK(BM_LifeTick);

// The same tick with the premiership record kept: a sample every hour of
// simulated life and a batch every simulated minute, handed to the writer
// thread and written to SQLite beside the measurement, never inside it.
class SimulatedInstants final : public history::InstantClock {
public:
    history::Instant now() override
    {
        time_.utc += 1;  // a simulated second per reading
        return time_;
    }

private:
    history::Instant time_{1781481600, 3600};
};

void BM_LifeTickRecorded(benchmark::State& state)
{
    Rig rig;
    const auto file = rig.folder.path / history::historyFileName;
    history::BackgroundWriter writer([file] { return history::SqliteHistoryStore::open(file); });
    SimulatedInstants instants;
    history::Recorder record(instants, writer);
    rig.pet.setRecord(&record);
    for (auto _ : state)
        rig.pet.anim();
    rig.pet.setRecord(nullptr);
    benchmark::DoNotOptimize(rig.pet.hunger);
}
BENCHMARK(BM_LifeTickRecorded);

void BM_LifeTickOnEmptySheets(benchmark::State& state)
{
    Rig rig(false);
    for (auto _ : state)
        rig.pet.anim();
    benchmark::DoNotOptimize(rig.pet.hunger);
}
BENCHMARK(BM_LifeTickOnEmptySheets);

void BM_LifeTickPetDrawing(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        const Rect r = rig.pet.MBSprite1.PlaceOn(rig.pet.bgBitmap, rig.pet.surface, rig.pet.petX, 24);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LifeTickPetDrawing);

void BM_LifeTickBarDrawing(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        const Rect r = rig.pet.clere.PlaceOn(rig.pet.bgBitmap, rig.pet.surface, 0, 20);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LifeTickBarDrawing);

} // namespace

namespace {

// The pet's drawing as an idle program meets it: ticks come 300 ms apart, and
// by then whatever else ran has pushed the sheet, the background and the window
// surface out of the caches. An 8 MiB sweep between draws stands in for that
// (it is paused out of the timing).
void BM_LifeTickPetDrawingColdCache(benchmark::State& state)
{
    Rig rig;
    std::vector<char> sweep(8 << 20, 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < sweep.size(); i += 64)
            sweep[i] = static_cast<char>(sweep[i] + 1);
        benchmark::DoNotOptimize(sweep.data());
        state.ResumeTiming();
        const Rect r = rig.pet.MBSprite1.PlaceOn(rig.pet.bgBitmap, rig.pet.surface, rig.pet.petX, 24);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LifeTickPetDrawingColdCache);

} // namespace
