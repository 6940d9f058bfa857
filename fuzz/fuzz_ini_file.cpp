// The settings file through the file layer: the input's text is put in place
// as another program would (a new file renamed over the old), then read and
// written through the cache of parsed files. Every read through the cache
// agrees with the plain reading of the text; a write changes exactly the key
// written, or is refused and leaves the file as it was; the file re-parses;
// a fresh start reads the same; no temporary file stays behind.
#include "IniFuzzing.h"

#include "settings/IniFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace pm;
using namespace pm::fuzz;
namespace fs = std::filesystem;

namespace {

// A folder of our own, in memory where the system offers one, so that the
// file system's speed, not the disk's, sets the pace. libFuzzer ends a run
// without running exit handlers, so each run first removes the folders of
// runs whose process is gone.
const fs::path& folder()
{
    static const fs::path path = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        const std::string prefix = "pocketmin-fuzz-";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(base, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), error);
        }
        const fs::path own = base / (prefix + std::to_string(::getpid()));
        fs::remove_all(own, error);
        fs::create_directory(own);
        return own;
    }();
    return path;
}

void putInPlace(const fs::path& path, const std::string& text)
{
    const fs::path fresh = folder() / "incoming";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::rename(fresh, path);
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void readsAgree(const IniFile& ini, const Reading& reading, const Input& input, const char* what)
{
    for (const auto& [names, value] : reading.values)
        require(ini.find(names.first, names.second) == value, what, input,
                names.first + " / " + names.second);
    for (const auto& [section, key] : reading.keyLines)
        require(ini.find(section, key) == reading.find(section, key), what, input,
                section + " / " + key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const Input input = decode(data, size);
    const fs::path path = folder() / "pimbo.INI";
    putInPlace(path, input.text);
    IniFile ini(path);
    Reading expected = readText(input.text);
    readsAgree(ini, expected, input, "the cache reads otherwise than the plain reading");

    for (const Write& write : input.writes) {
        const std::string before = contents(path);
        const bool storable = namesStorable(write.section, write.key);
        try {
            ini.WriteString(write.section, write.key, write.value);
        } catch (const SettingsError& error) {
            require(!storable, "names a file can hold were refused", input, error.what());
            require(contents(path) == before, "a refused write changed the file", input);
            continue;
        }
        require(storable, "names no file can hold were written", input);
        expected.values[{foldName(write.section), foldName(write.key)}] =
            valueAfterWriting(write.value);
        expected.keyLines.emplace_back(write.section, write.key);
        const std::string after = contents(path);
        require(readText(after).values == expected.values,
                "a write changed other keys than its own, or not its own", input, after);
        readsAgree(ini, expected, input, "the cache reads otherwise than the file written");
    }

    IniFile::clearCache();
    readsAgree(ini, expected, input, "a fresh start reads otherwise than the cache did");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder()))
        files += entry.path().filename() != "pimbo.INI.lock";
    require(files == 1, "a write left a file behind", input);
    return 0;
}
