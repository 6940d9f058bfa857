// When the record samples the pet and hands its batches on: once an hour of
// his life whatever the clock does, at every event, at most a batch a minute;
// and how old samples are thinned to one a day.
#include "history/Recorder.h"
#include "pet/PetState.h"
#include "support/HistoryFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace pm::test {
namespace {

using history::Instant;

constexpr int64_t H = 3600;
constexpr int64_t M = 60;

struct ClockCase {
    const char* name;
    std::vector<Instant> ticks;          // what the clock reads at each life tick
    std::vector<std::size_t> sampledAt;  // the ticks that take a sample
};

TEST(HistorySampling, OneSampleAtTheFirstTickOfEveryHourWhateverTheClockDoes)
{
    const int64_t t = midJune2026 + 10 * H;  // 10:00 UTC
    // Europe's spring change, 2026-03-29 01:00 UTC: +1 h becomes +2 h; the
    // autumn one, 2026-10-25 01:00 UTC: +2 h becomes +1 h.
    const int64_t spring = 1774742400 + 1 * H;
    const int64_t autumn = 1792886400 + 1 * H;
    const ClockCase cases[] = {
        {"within one hour", {{t, 0}, {t + 10 * M, 0}, {t + 59 * M, 0}}, {0}},
        {"three hours in a row",
         {{t, 0}, {t + 40 * M, 0}, {t + 61 * M, 0}, {t + 100 * M, 0}, {t + 121 * M, 0}},
         {0, 2, 4}},
        {"a jump of five days forward takes one sample, not a hundred",
         {{t, 0}, {t + 5 * 24 * H, 0}, {t + 5 * 24 * H + 5 * M, 0}}, {0, 1}},
        {"the clock set back two hours samples at once and again at the next hour",
         {{t + 10 * M, 0}, {t + 50 * M, 0}, {t - 2 * H + 20 * M, 0}, {t - 2 * H + 40 * M, 0},
          {t - H + 5 * M, 0}},
         {0, 2, 4}},
        {"the clock set back within its hour takes nothing",
         {{t + 50 * M, 0}, {t + 10 * M, 0}}, {0}},
        {"a run over midnight",
         {{t + 12 * H + 30 * M, 3600}, {t + 12 * H + 59 * M, 3600}, {t + 13 * H + M, 3600}},
         {0, 2}},
        {"spring forward: local 01:30, 01:59, 03:01",
         {{spring - 30 * M, 3600}, {spring - M, 3600}, {spring + M, 7200}}, {0, 2}},
        {"autumn back: local 02:30 comes twice, and so do its samples",
         {{autumn - 30 * M, 7200}, {autumn - 10 * M, 7200}, {autumn + 30 * M, 3600}},
         {0, 2}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetInstantClock clock;
        KeptBatches sink;
        history::Recorder recorder(clock, sink);
        PetState pet;
        std::vector<std::size_t> sampled;
        auto taken = [&] {
            std::size_t n = recorder.waiting().samples.size();
            for (const history::Batch& b : sink.batches)
                n += b.samples.size();
            return n;
        };
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            clock.time = c.ticks[i];
            const std::size_t before = taken();
            recorder.lifeTicked(pet);
            if (taken() > before)
                sampled.push_back(i);
        }
        EXPECT_EQ(sampled, c.sampledAt);
    }
}

TEST(HistorySampling, EveryEventThatMovesThePetTakesASampleOfHisValues)
{
    SetInstantClock clock;
    KeptBatches sink;
    history::Recorder recorder(clock, sink);
    PetState pet;
    pet.popular = -12;
    pet.health = 70;
    pet.europe = 33;
    recorder.happened(history::EventKind::VotedAgainst, "We will privatise the weather", &pet);
    recorder.happened(history::EventKind::Speech, "", nullptr);  // moves nothing
    const history::Batch& batch = recorder.waiting();
    ASSERT_EQ(batch.events.size(), 2u);
    ASSERT_EQ(batch.samples.size(), 1u);
    EXPECT_EQ(batch.samples[0][history::Series::Popularity], 38);  // as the P readout says
    EXPECT_EQ(batch.samples[0][history::Series::Health], 70);
    EXPECT_EQ(batch.samples[0][history::Series::Europe], 33);
    EXPECT_EQ(history::describe(batch.events[0]), "Voted down: 'We will privatise the weather'");
}

TEST(HistoryBatches, GoAtMostOnceAMinuteAndAtTheEndOfTheRun)
{
    SetInstantClock clock;
    KeptBatches sink;
    history::Recorder recorder(clock, sink);
    PetState pet;
    const int64_t start = clock.time.utc;
    // Three and a half minutes of ticks, with a vote every second.
    for (int64_t s = 0; s <= 210; ++s) {
        clock.time.utc = start + s;
        recorder.happened(history::EventKind::VotedFor, "More bunting", &pet);
        recorder.lifeTicked(pet);
    }
    EXPECT_EQ(sink.batches.size(), 3u);  // at 60, 120 and 180 s
    // The clock set back an hour does not hold the next batch up for an hour.
    clock.time.utc = start - H;
    recorder.lifeTicked(pet);
    clock.time.utc = start - H + 60;
    recorder.lifeTicked(pet);
    EXPECT_EQ(sink.batches.size(), 4u);
    recorder.finish(pet);
    ASSERT_EQ(sink.batches.size(), 5u);
    std::size_t events = 0;
    for (const history::Batch& b : sink.batches)
        events += b.events.size();
    EXPECT_EQ(events, 211u);  // nothing lost, nothing twice
    EXPECT_FALSE(sink.batches.back().samples.empty()) << "the run ends with a sample";
}

// --- thinning to one sample a day ---------------------------------------------------------

history::Sample sampleAt(int64_t utc, int32_t offset, int32_t popularity, int64_t id)
{
    history::Sample s;
    s.id = id;
    s.at = {utc, offset};
    s[history::Series::Popularity] = popularity;
    return s;
}

struct ThinCase {
    const char* name;
    std::vector<history::Sample> older;
    Instant cutoff;
    std::vector<std::pair<std::size_t, int32_t>> merges;  // samples replaced, mean popularity
};

TEST(HistoryThinning, DaysBeforeTheCutoffDayBecomeOneSampleOfTheirMean)
{
    const int64_t day = midJune2026;  // local days at offset 0
    auto hourly = [](int64_t from, int hours, int32_t offset, int32_t popularity, int64_t firstId) {
        std::vector<history::Sample> out;
        for (int h = 0; h < hours; ++h)
            out.push_back(sampleAt(from + h * H, offset, popularity + h % 2, firstId + h));
        return out;
    };
    auto join = [](std::vector<history::Sample> a, const std::vector<history::Sample>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    history::Sample alreadyDaily = sampleAt(day + 20 * H, 0, 60, 500);
    alreadyDaily.daily = true;
    alreadyDaily.weight = 24;
    const int64_t spring = 1774742400;  // 2026-03-29 00:00 UTC, a 23-hour day in CET
    const ThinCase cases[] = {
        {"two whole days", join(hourly(day, 24, 0, 40, 1), hourly(day + 24 * H, 24, 0, 70, 100)),
         {day + 3 * 24 * H, 0}, {{24, 41}, {24, 71}}},  // 40 and 41 alternate: 40.5 rounds up
        {"the cutoff's own day waits until it is over", hourly(day, 24, 0, 40, 1),
         {day + 12 * H, 0}, {}},
        {"a day already thinned stays", {alreadyDaily}, {day + 3 * 24 * H, 0}, {}},
        {"an hour the clock went back to joins its day's mean by weight",
         {alreadyDaily, sampleAt(day + 21 * H, 0, 85, 501)}, {day + 3 * 24 * H, 0}, {{2, 61}}},
        {"a day is the user's: 22:00 UTC at +2 h is tomorrow",
         {sampleAt(day + 21 * H, 7200, 10, 1), sampleAt(day + 22 * H, 7200, 90, 2)},
         {day + 3 * 24 * H, 7200}, {{1, 10}, {1, 90}}},
        {"the day the clocks go forward has 23 hours",
         hourly(spring - H, 23, 3600, 50, 1), {spring + 3 * 24 * H, 7200}, {{23, 50}}},
    };
    for (const ThinCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<history::Sample> older = c.older;
        // The spring day's samples carry the offset of their moment.
        for (history::Sample& s : older)
            if (s.at.utc >= spring - H && s.at.utc < spring + 23 * H && s.at.utc >= spring + H)
                s.at.offset = 7200;
        const auto merges = history::planDailyMerges(older, c.cutoff);
        ASSERT_EQ(merges.size(), c.merges.size());
        for (std::size_t i = 0; i < merges.size(); ++i) {
            EXPECT_EQ(merges[i].replaced.size(), c.merges[i].first);
            EXPECT_EQ(merges[i].daily[history::Series::Popularity], c.merges[i].second);
            EXPECT_TRUE(merges[i].daily.daily);
        }
    }
}

TEST(HistoryThinning, AHundredDaysOfHourlyTicksKeepNinetyDaysHourlyAndTheRestDaily)
{
    SetInstantClock clock;
    clock.time = {midJune2026, 0};
    MemorySink sink;
    history::Recorder recorder(clock, sink);
    PetState pet;
    const int64_t start = clock.time.utc;
    for (int64_t h = 0; h < 100 * 24; ++h) {
        clock.time.utc = start + h * H;
        pet.popular = static_cast<int32_t>(h % 24) - 12;
        recorder.lifeTicked(pet);
        clock.time.utc += 2 * M;  // the next tick a couple of minutes later hands the batch on
        recorder.lifeTicked(pet);
    }
    recorder.finish(pet);
    const auto all = sink.store.samples(INT64_MIN, INT64_MAX);
    std::size_t daily = 0;
    for (const history::Sample& s : all) {
        if (s.daily) {
            ++daily;
            EXPECT_EQ(s.weight, 24);
            EXPECT_EQ(s[history::Series::Popularity], 50);  // -12..11 + 50 averages 49.5, rounded
        }
    }
    EXPECT_EQ(daily, 9u);  // days 0..8 are over before the last day's cutoff day
    EXPECT_EQ(all.size() - daily, (100 - 9) * 24u + 1u);
}

} // namespace
} // namespace pm::test
