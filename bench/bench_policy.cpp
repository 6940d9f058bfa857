// The statements database at a size no installed file reaches: 100,000
// "general" statements beside the rest of the installed settings file. One
// statement request as the life tick makes it (the file opened afresh and read
// from the cached copy), the first request after another program rewrote the
// file (a full re-read), and one idea sent in through the forum (a rewrite of
// the whole file).
#include "pet/PetHost.h"
#include "pet/Ploxby.h"
#include "system/Clock.h"
#include "settings/IniFile.h"
#include "media/MediaPlayer.h"
#include "system/Random.h"

#include "NullHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace pm;

constexpr int kStatements = 100000;

// The installed settings file, found beside the sources; a small stand-in
// holding the pet's section and one statement per other area otherwise.
std::string installedTemplate()
{
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "data"
        / "pimbo.INI";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string ini = "[pimbo1]\nhealth=100\npopular=0\ngeneral=0\n\n";
    for (const char* area : {"social", "environment", "europe", "economic", "defence"})
        ini += std::string("[") + area + "]\nnumber=1\n1=A line on " + area + "\n\n[" + area + "s]\n1=0\n\n";
    return ini;
}

// The template with its "general" and "generals" sections replaced by big ones.
const std::string& bigSettings()
{
    static const std::string text = [] {
        std::istringstream in(installedTemplate());
        std::string out, line;
        bool skipping = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() == '[')
                skipping = line == "[general]" || line == "[generals]";
            if (!skipping)
                out += line + "\n";
        }
        out += "\n[general]\nnumber=" + std::to_string(kStatements) + "\n";
        for (int n = 1; n <= kStatements; ++n)
            out += std::to_string(n) + "=Policy number " + std::to_string(n)
                + ": every committee will appoint a sub-committee to review the committee`s minutes\n";
        out += "\n[generals]\n";
        for (int n = 1; n <= kStatements; ++n)
            out += std::to_string(n) + "=" + std::to_string(n % 7 - 3) + "\n";
        return out;
    }();
    return text;
}

// A pet on its own copy of the big settings file in a fresh temporary folder.
struct BigDatabasePet {
    BigDatabasePet()
        : dir(makeDir()),
          pet(host, random, clock, effects, music, PetPaths{dir / "pimbo.INI", dir / "install"})
    {
        writeSettings(bigSettings());
        pet.shownStatement = "******";
        pet.voiceLine = "Good morning";
        pet.vetoOdds = 2;
    }
    ~BigDatabasePet()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    static std::filesystem::path makeDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pocketmin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    // Another program's rewrite of the file.
    void writeSettings(const std::string& text) const
    {
        std::ofstream out(dir / "pimbo.INI", std::ios::binary | std::ios::trunc);
        out << text;
    }

    // A file changed moments ago is compared byte for byte on every open,
    // since its time stamps cannot yet tell a later change apart. The running
    // program's file was last written seconds before a statement or an idea
    // comes, so let it settle first.
    void settle() const
    {
        struct stat st{};
        if (::stat((dir / "pimbo.INI").c_str(), &st) != 0)
            return;
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::seconds(st.st_ctim.tv_sec) + std::chrono::nanoseconds(st.st_ctim.tv_nsec));
        std::this_thread::sleep_until(changed + std::chrono::milliseconds(2100));
    }

    void request()
    {
        pet.statementRequest = 5;
        pet.previousLine = pet.voiceLine;
        pet.previousStance = pet.statementStance;
        pet.commnt();
    }

    std::filesystem::path dir;
    bench::NullHost host;
    LcgRandom random{20260615};
    SystemClock clock;
    bench::NullPlayer effects, music;
    Ploxby pet;
};

void fileCounters(benchmark::State& state, const BigDatabasePet& rig)
{
    state.counters["statements"] = kStatements;
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(rig.dir / "pimbo.INI")) / (1024.0 * 1024.0);
}

// The life tick's request, every one opening the settings file afresh.
void BM_StatementRequestCached(benchmark::State& state)
{
    BigDatabasePet rig;
    rig.settle();
    rig.request();  // the first request reads the file; the rest find it cached
    for (auto _ : state) {
        rig.request();
        benchmark::DoNotOptimize(rig.pet.voiceLine);
    }
    fileCounters(state, rig);
}
BENCHMARK(BM_StatementRequestCached)->Unit(benchmark::kMicrosecond);

// The first request after another program changed the file: a full re-read.
void BM_StatementRequestAfterOutsideChange(benchmark::State& state)
{
    BigDatabasePet rig;
    const std::string original = bigSettings();
    const std::string changed = original + "; touched by the launcher\n";
    rig.request();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        rig.writeSettings((flip = !flip) ? changed : original);
        state.ResumeTiming();
        rig.request();
        benchmark::DoNotOptimize(rig.pet.voiceLine);
    }
    fileCounters(state, rig);
}
BENCHMARK(BM_StatementRequestAfterOutsideChange)->Unit(benchmark::kMillisecond);

// One idea sent in through the forum: count read, three keys written, the
// file replaced and synced. Each idea comes to a settled file, as ideas typed
// into a dialog do.
void BM_ForumWriteOneIdea(benchmark::State& state)
{
    BigDatabasePet rig;
    rig.host.idea = "Every pothole will be given a name and a small pension";
    rig.request();
    for (auto _ : state) {
        state.PauseTiming();
        rig.settle();
        state.ResumeTiming();
        rig.pet.forum();
        benchmark::DoNotOptimize(rig.pet.forumCount);
    }
    fileCounters(state, rig);
}
BENCHMARK(BM_ForumWriteOneIdea)->Unit(benchmark::kMillisecond)->Iterations(8);

// Ideas sent in back to back, each while the last write is still fresh.
void BM_ForumWriteBackToBack(benchmark::State& state)
{
    BigDatabasePet rig;
    rig.host.idea = "Every lamp post will be consulted on planning decisions";
    rig.request();
    for (auto _ : state) {
        rig.pet.forum();
        benchmark::DoNotOptimize(rig.pet.forumCount);
    }
    fileCounters(state, rig);
}
BENCHMARK(BM_ForumWriteBackToBack)->Unit(benchmark::kMillisecond);

} // namespace
