#include "settings/IniFile.h"

#include "settings/IniDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace pm {
namespace {

struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    bool operator==(const Signature& o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size
            && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec
            && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Signature signatureOf(const struct stat& st)
{
    Signature s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

struct CacheEntry {
    Signature signature;
    std::shared_ptr<IniDocument> document;
    // The file's status changed too recently for its time stamps to tell a
    // later write apart (they tick in steps of milliseconds on some file
    // systems, seconds on others): the bytes on disk must be compared.
    bool racy = true;
};

// Longest step of a file system's time stamps that the cache allows for.
constexpr long racyWindowNs = 2'000'000'000;

timespec realNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Whether a write after `readAt` could leave the file with the same status
// change time as sig: it could as long as that time lies within the window.
bool isRacy(const Signature& sig, const timespec& readAt)
{
    if (!sig.exists)
        return false;
    const long long changed = sig.ctime.tv_sec * 1'000'000'000LL + sig.ctime.tv_nsec;
    const long long read = readAt.tv_sec * 1'000'000'000LL + readAt.tv_nsec;
    return read < changed + racyWindowNs;
}

std::mutex cacheMutex;
std::unordered_map<std::string, CacheEntry>& cache()
{
    static std::unordered_map<std::string, CacheEntry> entries;
    return entries;
}

std::string readWholeFile(int fd)
{
    // Room for the whole file and for the few lines a write adds, so neither
    // reading nor editing copies the text again.
    std::string text;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size) + 65536);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The current parsed copy of the file; call with cacheMutex held.
std::shared_ptr<IniDocument> load(const std::string& path, Signature* signatureOut = nullptr,
                                  struct stat* statusOut = nullptr)
{
    const timespec statAt = realNow();
    struct stat st{};
    Signature sig;
    if (::stat(path.c_str(), &st) == 0) {
        sig = signatureOf(st);
        if (statusOut)
            *statusOut = st;
    }
    if (signatureOut)
        *signatureOut = sig;
    auto& entries = cache();
    auto it = entries.find(path);
    const bool sameStatus = it != entries.end() && it->second.signature == sig;
    if (sameStatus && !it->second.racy)
        return it->second.document;
    std::string text;
    // Only a plain file is read: a FIFO in its place would block the reader.
    if (sig.exists && S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            text = readWholeFile(fd);
            ::close(fd);
        }
    }
    if (sameStatus && text == it->second.document->text()) {
        it->second.racy = isRacy(sig, statAt);
        return it->second.document;
    }
    auto document = std::make_shared<IniDocument>(std::move(text));
    entries[path] = CacheEntry{sig, document, isRacy(sig, statAt)};
    return document;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw SettingsError("Cannot write " + path + ": " + why);
}

[[noreturn]] void refuse(const std::string& path, int error)
{
    refuse(path, std::string(std::strerror(error)));
}

// The file a write replaces: the path itself, or, when it is a symbolic link
// (dotfiles kept in a repository and linked into the settings folder), the
// file at the end of its chain of links, each relative link taken from its
// own folder. Replacing the link itself would cut the settings off from the
// real file for good. The file need not exist yet.
std::string realFile(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file(path);
    for (int hops = 0;; ++hops) {
        struct stat st{};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file.string();
        if (hops == 40)
            refuse(path, ELOOP);
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error)
            refuse(path, error.value());
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
}

class LockFile {
public:
    explicit LockFile(const std::string& path)
    {
        const std::string lockPath = path + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            refuse(path, errno);
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~LockFile()
    {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    int fd_ = -1;
};

void writeAllBytes(int fd, const std::string& text, const std::string& path)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            refuse(path, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

// A save in progress is a temporary file ".<name>.saving-XXXXXX" beside the
// file it replaces: a name no editor or backup tool uses, so what a killed
// writer leaves can be told apart from anyone else's files.
std::string savingPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".saving-";
}

// A renamed file survives a power cut only once its folder is synced too.
void syncFolder(const std::filesystem::path& folder, const std::string& path)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        refuse(path, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0 && error != EINVAL)  // EINVAL: a file system that syncs no folders
        refuse(path, error);
}

// Creates the temporary file: temp ends in six X that become letters no
// other file there has. The system takes the user's umask off createMode, as
// it does for any program's new file.
int createTemporary(std::string& temp, mode_t createMode)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t at = temp.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char noise[6] = {};
        if (::getrandom(noise, sizeof noise, 0) != sizeof noise) {
            // No entropy source: the clock and the attempt still differ.
            const auto t = realNow();
            for (std::size_t i = 0; i < sizeof noise; ++i)
                noise[i] = static_cast<unsigned char>((t.tv_nsec >> (5 * i)) + attempt * 7 + i);
        }
        for (std::size_t i = 0; i < sizeof noise; ++i)
            temp[at + i] = letters[noise[i] % (sizeof letters - 1)];
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes text to a temporary file beside path and renames it over path. A
// file that exists keeps its permissions (the copy stays private to its
// owner until it has them); a new one gets a new file's: 0666 less the umask.
void replaceFile(const std::string& path, const std::string& text, std::optional<mode_t> mode)
{
    const std::filesystem::path target(path);
    std::string temp = (target.parent_path() / (savingPrefix(target) + "XXXXXX")).string();
    const int fd = createTemporary(temp, mode ? 0600 : 0666);
    if (fd < 0)
        refuse(path, errno);
    try {
        writeAllBytes(fd, text, path);
        if ((mode && ::fchmod(fd, *mode & 07777) != 0) || ::fsync(fd) != 0)
            refuse(path, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        refuse(path, error);
    }
    // Should this fail, the new file is in place whole; only whether it
    // would outlive a power cut is in doubt, and the caller hears of it.
    syncFolder(target.parent_path(), path);
}

// Removes the temporary files of saves that never finished: a writer killed
// between creating its copy and renaming it. Call with the lock held, so that
// no writer of ours is in the middle of a save.
void removeUnfinishedSaves(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = savingPrefix(target);
    const std::size_t nameSize = prefix.size() + 6;  // mkstemp's six letters
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == nameSize && name.compare(0, prefix.size(), prefix) == 0
            && it->is_regular_file(error) && !it->is_symlink(error))
            fs::remove(it->path(), error);
    }
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    std::lock_guard guard(cacheMutex);
    const auto document = load(path_.string());
    const auto value = document->find(section, key);
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::optional<int32_t> IniFile::parseInteger(std::string_view text)
{
    text = IniDocument::trim(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint32_t v = 0;
        for (char c : text.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            if (v > 0x0FFFFFFFu)
                return std::nullopt;  // beyond 32 bits
            v = v * 16 + static_cast<uint32_t>(digit);
        }
        return static_cast<int32_t>(v);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
    const auto text = find(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const
{
    auto text = find(section, key);
    return text ? std::move(*text) : std::string(fallback);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    write({{section, key, std::to_string(value)}});
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    write({{section, key, value ? "1" : "0"}});
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    write({{section, key, std::string(value)}});
}

void IniFile::write(std::initializer_list<Change> changes)
{
    writeChanges(changes.begin(), changes.size());
}

void IniFile::writeChanges(const Change* first, std::size_t count)
{
    const std::string path = path_.string();
    for (std::size_t i = 0; i < count; ++i)
        if (const char* why = IniDocument::unstorableName(first[i].section, first[i].key))
            throw SettingsError("Cannot write " + path + ": " + why);
    // The lock sits beside the real file, so writers reaching it through
    // different links still take turns.
    const std::string real = realFile(path);
    LockFile lock(real);
    std::lock_guard guard(cacheMutex);
    Signature sig;
    struct stat status{};
    auto document = load(path, &sig, &status);
    // A folder has two links or more of its own: its kind is told first.
    if (sig.exists && S_ISDIR(status.st_mode))
        refuse(path, "it is a folder, not a file");
    if (sig.exists && status.st_nlink > 1)
        refuse(path, "the file has " + std::to_string(status.st_nlink)
                   + " hard links, and replacing it would split them");
    if (sig.exists && (status.st_mode & 0222) == 0)
        refuse(path, EACCES);
    try {
        for (std::size_t i = 0; i < count; ++i)
            document->set(first[i].section, first[i].key, first[i].value);
        // A file this writer leaves always ends in a whole line, so one that
        // ends in the middle of a line has been cut short (backups::inspect).
        document->endLastLine();
        replaceFile(real, document->text(),
                    sig.exists ? std::optional<mode_t>(status.st_mode) : std::nullopt);
    } catch (...) {
        cache().erase(path);  // the cached copy holds changes that never landed
        throw;
    }
    removeUnfinishedSaves(real);
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        CacheEntry& entry = cache()[path];
        entry.signature = signatureOf(st);
        // Our own replacement is a new file that no other writer has touched
        // in place: its status alone tells the next reader whether it changed.
        entry.racy = false;
    } else {
        cache().erase(path);
    }
}

void IniFile::copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                       Lock lock)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        refuse(from.string(), errno);
    struct stat st{};
    const bool known = ::fstat(fd, &st) == 0;
    std::string text;
    try {
        text = readWholeFile(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    const std::string path = to.string();
    const std::string real = realFile(path);
    std::optional<LockFile> held;
    if (lock == Lock::Target)
        held.emplace(real);
    std::lock_guard guard(cacheMutex);
    cache().erase(path);
    replaceFile(real, text, known ? std::optional<mode_t>(st.st_mode & 0666) : std::nullopt);
}

std::filesystem::path IniFile::fileBehindLinks(const std::filesystem::path& path)
{
    return realFile(path.string());
}

void IniFile::clearCache()
{
    std::lock_guard guard(cacheMutex);
    cache().clear();
}

} // namespace pm
