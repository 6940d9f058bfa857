// Advisory locks on small files in the settings folder, for telling whether
// another program is up. A lock belongs to the open file: the kernel lets it go
// when the holder ends, crashed or not, so a stale lock is never left behind.
// The descriptor is closed on exec, so a program started by the holder does not
// keep the lock after the holder is gone.
//
//   * The pet holds a shared lock on "pimbopet.lock" for its whole run (two
//     pets started by hand may both hold it); the launcher only asks whether
//     anyone holds it.
//   * The launcher holds an exclusive lock on "pimboload.lock", so a second
//     launcher in the same session sees the first and steps aside.
#pragma once

#include <filesystem>
#include <optional>

namespace pm {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Takes the lock without blocking for long, creating the file when missing.
    // Nothing when another holder is in the way or the file cannot be opened.
    static std::optional<FileLock> take(const std::filesystem::path& file, Mode mode);
    // Whether any process holds a lock of either kind on the file. A missing
    // file has no holder.
    static bool isHeld(const std::filesystem::path& file);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace pm
