#include "system/FileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

int lockOnce(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

std::optional<FileLock> FileLock::take(const std::filesystem::path& file, Mode mode)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    // A launcher asking whether a pet is up holds the file for a moment only:
    // a pet starting in that moment waits it out instead of running unlocked.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (lockOnce(fd, operation) == 0)
            return FileLock(fd);
        if (errno != EWOULDBLOCK || mode == Mode::Exclusive)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    return std::nullopt;
}

bool FileLock::isHeld(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = lockOnce(fd, LOCK_EX) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // closing lets go of the probe's own lock, if it got one
    return held;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace pm
