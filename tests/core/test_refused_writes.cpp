// The launcher and a settings file that refuses its saves: each problem said
// once, and no save tried again within 15 minutes of a refusal.
#include "launcher/RefusedWrites.h"

#include <gtest/gtest.h>

namespace {

using pm::launcher::RefusedWrites;
constexpr int64_t minute = 60'000;

TEST(RefusedWrites, SaysEachProblemOnceAndTriesAgainEveryFifteenMinutes)
{
    RefusedWrites writes;
    EXPECT_TRUE(writes.mayTry(0));
    EXPECT_TRUE(writes.refused("read-only", 0));
    // A parliamentary day asks to save its moment every minute: none is tried.
    for (int64_t at = minute; at < 15 * minute; at += minute)
        EXPECT_FALSE(writes.mayTry(at)) << at / minute << " minutes on";
    EXPECT_TRUE(writes.mayTry(15 * minute));
    EXPECT_FALSE(writes.refused("read-only", 15 * minute)) << "the same problem is said once";
    EXPECT_FALSE(writes.mayTry(29 * minute));
    EXPECT_TRUE(writes.refused("disk full", 30 * minute)) << "a new problem is said";

    // Once a save goes through, a later refusal is news again.
    EXPECT_TRUE(writes.succeeded());
    EXPECT_TRUE(writes.mayTry(30 * minute + 1));
    EXPECT_FALSE(writes.succeeded());
    EXPECT_TRUE(writes.refused("read-only", 31 * minute));
}

} // namespace
