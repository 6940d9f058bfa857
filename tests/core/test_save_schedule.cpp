// When the running pet writes himself to the settings file: a few seconds
// after the user acts (one write for a burst), at most every five minutes for
// his own drift, never while the file already holds him.
#include "pet/SaveSchedule.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using pm::SaveSchedule;
using pm::test::namedByPrint;

struct ScheduleCase {
    const char* name;
    std::vector<int64_t> actions;  // when the user acts, ms after the start
    bool unsaved;                  // whether the pet differs from the file
    int64_t until;                 // how long to tick
    std::vector<int64_t> saves;    // the ticks on which a save is due
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

// Ticks every 300 ms from the start, as the life tick does.
std::vector<int64_t> dueTicks(const ScheduleCase& c)
{
    SaveSchedule schedule;
    schedule.start(0);
    std::vector<int64_t> saves;
    std::size_t next = 0;
    for (int64_t now = 0; now <= c.until; now += 300) {
        while (next < c.actions.size() && c.actions[next] <= now)
            schedule.userActed(c.actions[next++]);
        if (schedule.due(now, c.unsaved)) {
            saves.push_back(now);
            schedule.saved(now);
        }
    }
    return saves;
}

const ScheduleCase scheduleCases[] = {
    {"one click is saved two seconds later", {1000}, true, 10'000, {3000}},
    {"a burst of clicks makes one write", {0, 300, 600, 900, 1200}, true, 10'000, {3300}},
    {"steady clicking still saves within five seconds",
     {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}, true, 12'000, {5100, 11'100}},
    {"drift alone waits five minutes", {}, true, 11 * 60'000, {300'000, 600'000}},
    {"nothing unsaved writes nothing", {0, 1000}, false, 11 * 60'000, {}},
};

class Schedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, SavesExactlyWhenDue)
{
    EXPECT_EQ(dueTicks(GetParam()), GetParam().saves) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Schedule, ::testing::ValuesIn(scheduleCases), namedByPrint);

// An hour of an idle pet whose state drifts on every tick.
TEST(Schedule, AnIdleHourCostsAtMostTwelveWrites)
{
    EXPECT_EQ(dueTicks({"idle hour", {}, true, 3'600'000, {}}).size(), 12u);
}

// A clock set back an hour must not stop the saves for an hour.
TEST(Schedule, AClockThatJumpsBackStartsTheWaitAfresh)
{
    SaveSchedule schedule;
    schedule.start(10'000'000);
    EXPECT_FALSE(schedule.due(10'000'000 - 3'600'000, true));
    EXPECT_TRUE(schedule.due(10'000'000 - 3'600'000 + SaveSchedule::driftInterval, true));
    schedule.saved(0);
    schedule.userActed(5000);
    EXPECT_TRUE(schedule.due(4000, true));  // the action lies "ahead": save rather than wait
}

} // namespace
