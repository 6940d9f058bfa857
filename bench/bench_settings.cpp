// The settings file at the size a well-fed statements database can reach
// (1 MB): one key read the way the program reads, opening the file object for
// every read; the same read in the first seconds after a write, while the
// cached text is compared with the file's; the same read right after another
// program changed the file, so the cached copy must be parsed again; and one
// key written, which replaces the whole file under the lock.
#include "settings/IniFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace pm;
namespace fs = std::filesystem;

// A folder holding a 1 MB settings file: the pet's section first, then
// statement sections of 30 lines each, like the installed template grown large.
class MegabyteSettings {
public:
    MegabyteSettings()
    {
        std::string pattern = (fs::temp_directory_path() / "pocketmin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        path_ = dir_ / "pimbo.INI";
        std::string text = "[pimbo1]\nhealth=100\npopular=0\nhunger=50\n\n";
        for (int s = 0; text.size() < (1u << 20); ++s) {
            text += "[social" + std::to_string(s) + "]\nnumber=30\n";
            for (int k = 1; k <= 30; ++k)
                text += std::to_string(k) + "=We will give every pensioner a free bus pass, a "
                    "kettle and a signed photograph of the Prime Minister\n";
        }
        std::ofstream(path_, std::ios::binary) << text;
        IniFile::clearCache();
    }
    ~MegabyteSettings()
    {
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    const fs::path& path() const { return path_; }

    // The file as it is between two runs: written long enough ago that its
    // time stamps alone tell any later write apart, so the cache trusts them
    // without comparing the bytes.
    static void letItSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

    // Another program changes one digit of the file in place.
    void touchFromOutside(int round) const
    {
        const int fd = ::open(path_.c_str(), O_WRONLY);
        const char digit = static_cast<char>('0' + round % 10);
        // "health=100": the first digit of the value sits at offset 16.
        if (::pwrite(fd, &digit, 1, 16) != 1)
            throw std::runtime_error("pwrite failed");
        ::close(fd);
    }

private:
    fs::path dir_, path_;
};

// Middle of the file: a statement 500 KB in.
constexpr const char* kSection = "social250";
constexpr const char* kKey = "number";

void BM_ReadOneKeyCached(benchmark::State& state)
{
    const MegabyteSettings settings;
    MegabyteSettings::letItSettle();
    IniFile(settings.path()).ReadInteger(kSection, kKey, -1);  // the first read parses
    for (auto _ : state) {
        const IniFile ini(settings.path());
        benchmark::DoNotOptimize(ini.ReadInteger(kSection, kKey, -1));
    }
}
BENCHMARK(BM_ReadOneKeyCached)->Unit(benchmark::kMicrosecond);

// Within two seconds of a write the file's time stamps cannot yet tell a
// second write apart, so every read compares the cached text with the file.
void BM_ReadOneKeyJustAfterAWrite(benchmark::State& state)
{
    const MegabyteSettings settings;
    IniFile(settings.path()).WriteInteger("pimbo1", "hunger", 51);
    for (auto _ : state) {
        const IniFile ini(settings.path());
        benchmark::DoNotOptimize(ini.ReadInteger(kSection, kKey, -1));
    }
}
BENCHMARK(BM_ReadOneKeyJustAfterAWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_ReadOneKeyAfterChangeOnDisk(benchmark::State& state)
{
    const MegabyteSettings settings;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settings.touchFromOutside(++round);
        state.ResumeTiming();
        const IniFile ini(settings.path());
        benchmark::DoNotOptimize(ini.ReadInteger(kSection, kKey, -1));
    }
}
BENCHMARK(BM_ReadOneKeyAfterChangeOnDisk)->Unit(benchmark::kMillisecond);

void BM_WriteOneKey(benchmark::State& state)
{
    const MegabyteSettings settings;
    int value = 0;
    for (auto _ : state)
        IniFile(settings.path()).WriteInteger("pimbo1", "hunger", ++value % 100);
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMillisecond);

} // namespace
