// The tracker's chart reckoned without a screen: the span and the default
// range, the value axis, the columns a series is drawn as (a fresh, a gapped
// and a crowded record), the time ticks, the readout and the CSV.
#include "history/Chart.h"
#include "history/Downsampling.h"
#include "support/HistoryFakes.h"
#include "support/SyntheticRecord.h"

#include <gtest/gtest.h>

#include <set>

namespace pm::test {
namespace {

using namespace history;
constexpr int64_t hour = secondsPerHour;
constexpr int64_t day = secondsPerDay;
// Midnight UTC at the start of 15 June 2026, which is 01:00 local at the +1 h offset the samples
// carry. Local days therefore begin an hour before multiples of a day counted from here.
constexpr int64_t end = midJune2026;

Sample sampleAt(int64_t utc, int32_t health, bool daily = false)
{
    Sample s;
    s.at = {utc, 3600};
    s.daily = daily;
    s[Series::Health] = health;
    s[Series::Popularity] = 50;
    return s;
}

// Both ends are included, so hourly(end - 5 * hour, end) gives six samples. Health cycles through
// 60 to 66 by the number of the hour, so neighbouring samples differ in value.
std::vector<Sample> hourly(int64_t from, int64_t to)
{
    std::vector<Sample> out;
    for (int64_t t = from; t <= to; t += hour)
        out.push_back(sampleAt(t, 60 + static_cast<int32_t>(t / hour % 7)));
    return out;
}

// A year as the pet keeps it: days past ninety thinned to one sample a day,
// and no samples at night, when he is not running.
std::vector<Sample> keptYear()
{
    auto made = syntheticRecord(end, 365, 0).samples;
    // Both sides are in local seconds: a sample goes when its local day's start plus eight hours
    // is later than its own local time. One at 07:00 is dropped and one at exactly 08:00 stays.
    std::erase_if(made, [](const Sample& s) { return localDayOf(s.at) * day + 8 * hour > s.at.utc + s.at.offset; });
    // The merge plan names the samples it replaces by id, so each survivor needs its own before
    // planning.
    for (std::size_t i = 0; i < made.size(); ++i)
        made[i].id = static_cast<int64_t>(i + 1);
    const auto merges = planDailyMerges(made, {end - hourlyKeptFor, 3600});
    std::set<int64_t> gone;
    std::vector<Sample> out;
    for (const DailyMerge& m : merges) {
        gone.insert(m.replaced.begin(), m.replaced.end());
        out.push_back(m.daily);
    }
    // Whatever no merge replaced is kept as it was. The daily samples are already in the list, so
    // it needs the sort below to be in time order.
    for (const Sample& s : made)
        if (!gone.count(s.id))
            out.push_back(s);
    std::sort(out.begin(), out.end(), [](const Sample& a, const Sample& b) { return a.at.utc < b.at.utc; });
    return out;
}

// With fewer than two samples no range can hold two, and the answer falls back to Day.
TEST(HistoryChart, TheDefaultRangeIsTheShortestHoldingTwoSamples)
{
    const struct {
        const char* what;
        std::vector<Sample> samples;
        Range expected;
    } cases[] = {
        {"nothing yet", {}, Range::Day},
        {"a fresh pet", {sampleAt(end, 80)}, Range::Day},
        {"an hour of use", hourly(end - hour, end), Range::Day},
        {"back after three days", {sampleAt(end - 3 * day, 80), sampleAt(end, 80)}, Range::Week},
        {"back after a fortnight", {sampleAt(end - 14 * day, 80), sampleAt(end, 80)}, Range::Month},
        {"back after half a year", {sampleAt(end - 180 * day, 80), sampleAt(end, 80)}, Range::Year},
        {"back after two years", {sampleAt(end - 730 * day, 80), sampleAt(end, 80)}, Range::All},
    };
    // Now is set five days past the newest sample to show that ranges count back from that sample.
    // Counted from now, the sample three days before end would be eight days old and fall outside
    // Week.
    for (const auto& c : cases)
        EXPECT_EQ(defaultRange(c.samples, {}, end + 5 * day), c.expected) << c.what;
    // The span ends at the newest sample, or at the clock's now when there is none.
    EXPECT_EQ(spanOf(Range::Day, {sampleAt(end, 80)}, {}, end + 5 * day), (Span{end - day, end}));
    // With no samples the week ends at now: five days after end, less seven, is two days before
    // it.
    EXPECT_EQ(spanOf(Range::Week, {}, {}, end + 5 * day), (Span{end - 2 * day, end + 5 * day}));
}

TEST(HistoryChart, TheValueAxisCoversEveryValueShownAtRoundSteps)
{
    // Each expected axis is bottom, top and step. Both ends are multiples of the step and zero
    // stays on the axis even when the lowest value is 40; -300 to 2600 at steps of 500 widens to
    // -500 and 3000.
    const struct {
        int64_t lowest, highest;
        ValueAxis expected;
    } cases[] = {
        {40, 90, {0, 100, 25}},     // a fresh pet: 0, 25, 50, 75, 100
        {-10, 90, {-25, 100, 25}},
        {0, 130, {0, 150, 25}},     // popularity as P shows it has no top
        {0, 400, {0, 400, 50}},
        {-300, 2600, {-500, 3000, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueAxisFor(c.lowest, c.highest), c.expected) << c.lowest << ".." << c.highest;
    Shown popularityOnly{};
    popularityOnly[0] = true;
    std::vector<Sample> samples = {sampleAt(end - hour, 80), sampleAt(end, 80)};
    samples[1][Series::Popularity] = 173;
    // The top follows the recorded 173, rounded up to the next multiple of 25.
    EXPECT_EQ(valueAxisOf(samples, {end - day, end}, popularityOnly).high, 175);
}

TEST(HistoryChart, AFreshPetsOneSampleIsOneColumnAtTheRightEdge)
{
    const std::vector<Sample> fresh = {sampleAt(end, 55)};
    const auto runs = runsOf(fresh, Series::Health, spanOf(Range::Day, fresh, {}, end), 600);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 1u);
    // Columns run from 0 to 599, and the span ends at the newest sample, so a lone sample lands in
    // the last one.
    EXPECT_EQ(runs[0][0].x, 599);
    EXPECT_EQ(runs[0][0].first, 55);
}

TEST(HistoryChart, AtDayEachSampleIsDrawnAtItsOwnValue)
{
    // A short run with samples taken at events between the hourly ones.
    std::vector<Sample> run = {sampleAt(end - 3 * hour, 80), sampleAt(end - 2 * hour, 55),
                               sampleAt(end - 2 * hour + 60, 70), sampleAt(end - hour, 62), sampleAt(end, 64)};
    // A day over 600 columns is 144 seconds a column, so the samples 60 seconds apart can share
    // one. That column then carries 55 as its first value and 70 as its last, and neither is lost.
    const auto runs = runsOf(run, Series::Health, spanOf(Range::Day, run, {}, end), 600);
    ASSERT_EQ(runs.size(), 1u);
    std::multiset<int32_t> drawn;
    for (const Column& c : runs[0]) {
        drawn.insert(c.first);
        // A column whose first and last agree counts once. The multiset would otherwise hold its
        // value twice and fail the comparison.
        if (c.last != c.first)
            drawn.insert(c.last);
    }
    EXPECT_EQ(drawn, (std::multiset<int32_t>{80, 55, 70, 62, 64}));
}

TEST(HistoryChart, ALineBreaksOnlyWhereThePetWasNotRunningAndTheBreakShows)
{
    std::vector<Sample> gapped = hourly(end - 3 * day, end - 2 * day);
    gapped.push_back(sampleAt(end, 40));  // back after two days away
    const struct {
        Range range;
        std::size_t runs;
    } cases[] = {{Range::Week, 2}, {Range::Month, 2}, {Range::Year, 2}};
    // At Year a column covers about 12.5 hours, so two days away still spans nearly four columns
    // and the line must break there too.
    for (const auto& c : cases) {
        const Span span = spanOf(c.range, gapped, {}, end);
        const auto runs = runsOf(gapped, Series::Health, span, 700);
        ASSERT_EQ(runs.size(), c.runs) << static_cast<int>(c.range);
        EXPECT_EQ(runs.back().back().x, 699) << "the newest sample is at the edge";
        EXPECT_EQ(runs.back().back().last, 40);
    }
}

TEST(HistoryChart, ACrowdedYearIsOneBandWithTheLineThroughRecordedValues)
{
    const auto year = keptYear();
    const Span span = spanOf(Range::Year, year, {}, end);
    const auto runs = runsOf(year, Series::Health, span, 700);
    // Nights are gaps narrower than a column can show; the thinned days
    // join one another and the hours after them.
    ASSERT_EQ(runs.size(), 1u);
    // The line may pass only through values some sample really holds, so an average worked out for
    // a column would fail unless it happened to equal one.
    std::set<int32_t> recorded;
    for (const Sample& s : year)
        recorded.insert(s[Series::Health]);
    int crowded = 0;
    for (const Column& c : runs[0]) {
        EXPECT_LE(c.low, std::min(c.first, c.last));
        EXPECT_GE(c.high, std::max(c.first, c.last));
        EXPECT_TRUE(recorded.count(c.first) && recorded.count(c.last));
        crowded += c.samples > 1 ? 1 : 0;
    }
    // Guards against a record too sparse to test the band. The crowded columns come from the
    // hourly stretch, since thinned days lie about two columns apart.
    EXPECT_GT(crowded, 100);
    EXPECT_EQ(runs[0].back().x, 699);
}

TEST(HistoryChart, DayTicksFallOnTheUsersMidnights)
{
    const auto offset = [](int64_t) { return int32_t{3600}; };
    const TimeStep* days = nullptr;
    for (const TimeStep& s : timeSteps())
        if (s.unit == TimeStep::Days && s.count == 1)
            days = &s;
    ASSERT_NE(days, nullptr);
    // End is 01:00 local, so the midnights inside are 1, 25 and 49 hours before it. The next, 73
    // hours back, falls before the start.
    const auto ticks = timeTicks({end - 3 * day + 5, end}, *days, offset);
    ASSERT_EQ(ticks.size(), 3u);
    for (int64_t t : ticks)
        EXPECT_EQ((t + 3600) % day, 0);
}

TEST(HistoryChart, TheReadoutGivesTheNearestSampleAndTheEventsWithinReach)
{
    const auto samples = hourly(end - 5 * hour, end);
    const std::vector<Event> events = {{{end - 2 * hour + 100, 3600}, EventKind::VotedAgainst, "We will privatise the weather"},
                                       {{end - hour, 3600}, EventKind::Died, ""}};
    // The cursor is 20 seconds past a sample and the reach is 300 seconds. The vote is 80 seconds
    // away and is listed; the death, 3580 seconds away, is not.
    const Readout r = readoutAt(samples, events, end - 2 * hour + 20, 300);
    ASSERT_NE(r.sample, nullptr);
    EXPECT_EQ(r.sample->at.utc, end - 2 * hour);
    ASSERT_EQ(r.events.size(), 1u);
    Shown shown{};
    shown[0] = shown[1] = true;
    const auto lines = readoutLines(r, shown);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "14 June 2026, 23:00");
    EXPECT_EQ(lines[1], "Popularity 50 %");
    // Index 3 is the sample two hours before end, as the list starts five hours before it.
    EXPECT_EQ(lines[2], "Health " + std::to_string(samples[3][Series::Health]));
    EXPECT_EQ(lines[3], "14 June 2026, 23:01  Voted down: 'We will privatise the weather'");
}

TEST(HistoryChart, TheCsvGivesEveryValueWithItsLocalTime)
{
    Sample s = sampleAt(end, 55);
    // A negative offset with a half hour tests the sign and the minutes together: midnight UTC
    // becomes 18:30 on the day before, written with -05:30.
    s.at.offset = -5 * 3600 - 1800;
    const std::string csv = samplesCsv({s});
    EXPECT_EQ(csv, "time,daily,weight,popularity,health,hunger,selfsuf,social,environment,europe,"
                   "economic,general,defence,drunkenness\n"
                   "2026-06-14T18:30:00-05:30,0,1,50,55,0,0,0,0,0,0,0,0,0\n");
    // A field holding quotes is wrapped in quotes and its own are doubled. An offset of zero is
    // written as Z.
    EXPECT_EQ(eventsCsv({{{end, 0}, EventKind::IdeaSubmitted, "Say \"cheese\""}}),
              "time,kind,text,description\n"
              "2026-06-15T00:00:00Z,Forum idea submitted,\"Say \"\"cheese\"\"\",\"Forum idea submitted: "
              "'Say \"\"cheese\"\"'\"\n");
}

} // namespace
} // namespace pm::test
