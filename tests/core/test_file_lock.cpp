// The locks by which the launcher tells that a pet or another launcher is up:
// shared holders side by side, one exclusive holder, and a lock that goes
// with its holder however the holder ends.
#include "system/FileLock.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pm::FileLock;
using pm::test::TempDir;

TEST(FileLock, SharedHoldersStandSideBySideAndAreSeen)
{
    TempDir dir;
    const auto file = dir / "pimbopet.lock";
    EXPECT_FALSE(FileLock::isHeld(file));  // no file yet
    {
        auto first = FileLock::take(file, FileLock::Mode::Shared);
        auto second = FileLock::take(file, FileLock::Mode::Shared);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(FileLock::isHeld(file));
        EXPECT_FALSE(FileLock::take(file, FileLock::Mode::Exclusive));
        first.reset();
        EXPECT_TRUE(FileLock::isHeld(file));
    }
    EXPECT_FALSE(FileLock::isHeld(file));
    // Asking took nothing: a holder still gets the lock afterwards.
    EXPECT_TRUE(FileLock::take(file, FileLock::Mode::Exclusive));
}

TEST(FileLock, AnExclusiveHolderKeepsOthersOut)
{
    TempDir dir;
    const auto file = dir / "pimboload.lock";
    auto own = FileLock::take(file, FileLock::Mode::Exclusive);
    ASSERT_TRUE(own);
    EXPECT_FALSE(FileLock::take(file, FileLock::Mode::Exclusive));
    EXPECT_TRUE(FileLock::isHeld(file));
    FileLock moved = std::move(*own);
    own.reset();
    EXPECT_TRUE(FileLock::isHeld(file));
}

TEST(FileLock, ALockGoesWithAHolderThatIsKilled)
{
    TempDir dir;
    const auto file = dir / "pimbopet.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = FileLock::take(file, FileLock::Mode::Shared);
        const char held = lock ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(FileLock::isHeld(file));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(FileLock::isHeld(file));
    close(ready[0]);
    close(ready[1]);
}

TEST(FileLock, AFolderThatIsNotThereGivesNoLock)
{
    TempDir dir;
    EXPECT_FALSE(FileLock::take(dir / "missing" / "pimbopet.lock", FileLock::Mode::Shared));
    EXPECT_FALSE(FileLock::isHeld(dir / "missing" / "pimbopet.lock"));
}

} // namespace
