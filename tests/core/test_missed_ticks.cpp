// How many ticks a stopped game timer missed, from the program's clock.
#include "games/MissedTicks.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(MissedTicks, CountsWholeTicksSinceTheFirstStop)
{
    // Expected ticks are whole multiples of 55 ms, rounded down: 1000 ms gives 18, 54 ms gives 0,
    // and 1100 ms over midnight gives 20. With two stops the count runs from the first, 60000 ms,
    // not the 30000 ms since the second. A clock set back gives 0 rather than a negative count,
    // and long absences are capped at maxMillis.
    struct Case {
        const char* name;
        DateTime stop, secondStop, resume;
        int64_t ticks;
    };
    const DateTime noon{2026, 6, 15, 12, 0, 0, 0};
    const Case cases[] = {
        {"one second", noon, noon, {2026, 6, 15, 12, 0, 1, 0}, 18},
        {"just short of a tick", noon, noon, {2026, 6, 15, 12, 0, 0, 54}, 0},
        {"across midnight and a month's end", {2026, 6, 30, 23, 59, 59, 0},
         {2026, 6, 30, 23, 59, 59, 0}, {2026, 7, 1, 0, 0, 0, 100}, 20},
        {"a second stop keeps the first time", noon, {2026, 6, 15, 12, 0, 30, 0},
         {2026, 6, 15, 12, 1, 0, 0}, 60000 / 55},
        {"the clock set back", noon, noon, {2026, 6, 15, 11, 0, 0, 0}, 0},
        {"a week away counts as a day", noon, noon, {2026, 6, 22, 12, 0, 0, 0},
         MissedTicks::maxMillis / 55},
    };
    for (const Case& c : cases) {
        MissedTicks missed(55);
        missed.stopped(c.stop);
        missed.stopped(c.secondStop);
        EXPECT_EQ(missed.resumed(c.resume), c.ticks) << c.name;
        // Resuming uses up the stored stop, so a second resume adds nothing.
        EXPECT_EQ(missed.resumed(c.resume), 0) << c.name << ": counted once";
    }
}

TEST(MissedTicks, ATimerThatNeverStoppedMissedNothing)
{
    MissedTicks missed(100);
    EXPECT_EQ(missed.resumed({2026, 6, 15, 12, 0, 0, 0}), 0);
}

} // namespace
} // namespace pm
