/*
 * Turns recorded samples and events into the parts of a chart: a time span, a value axis, runs of
 * columns for each series, time ticks, event marks, the readout at a moment, and CSV text. Samples
 * and events must be in ascending order of time, since the binary searches and the use of front
 * and back rely on it. Times are UTC seconds; local time comes from an offset added only for ticks
 * and text. Runs and marks both place themselves with columnOf, so they line up when given the
 * same span and width.
 */
#include "history/Chart.h"

#include "history/Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pm::history {

namespace {

int64_t lengthOf(Range range)
{
    switch (range) {
    case Range::Day: return secondsPerDay;
    case Range::Week: return 7 * secondsPerDay;
    case Range::Month: return 30 * secondsPerDay;
    case Range::Year: return 365 * secondsPerDay;
    case Range::All: break;
    }
    // All has no fixed length; spanOf answers it before coming here.
    return 0;
}

auto firstAtOrAfter(const std::vector<Sample>& samples, int64_t utc)
{
    return std::lower_bound(samples.begin(), samples.end(), utc,
                            [](const Sample& s, int64_t t) { return s.at.utc < t; });
}

auto firstAfter(const std::vector<Sample>& samples, int64_t utc)
{
    return std::upper_bound(samples.begin(), samples.end(), utc,
                            [](int64_t t, const Sample& s) { return t < s.at.utc; });
}

// Days since 1970-01-01 of a calendar date (the inverse of civilDate).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so that a leap day falls at the end of its year; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, year 369 of the era, day 306 of the year.
    // That makes 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

} // namespace

Span spanOf(Range range, const std::vector<Sample>& samples, const std::vector<Event>& events,
            int64_t nowUtc)
{
    // The limits start crossed, so first > last afterwards means that there was neither a sample
    // nor an event, and the span then ends at nowUtc.
    int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
    if (!samples.empty()) {
        first = std::min(first, samples.front().at.utc);
        last = std::max(last, samples.back().at.utc);
    }
    if (!events.empty()) {
        first = std::min(first, events.front().at.utc);
        last = std::max(last, events.back().at.utc);
    }
    if (first > last)
        first = last = nowUtc;
    if (range == Range::All)
        return {std::min(first, last - secondsPerHour), last};
    // Fixed ranges end at the last record, not at the present, so an old record still fills its
    // chart.
    return {last - lengthOf(range), last};
}

Range defaultRange(const std::vector<Sample>& samples, const std::vector<Event>& events,
                   int64_t nowUtc)
{
    // From the narrowest range to the widest, the first with two samples wins, as a line needs two
    // points. Samples three days apart give Week.
    for (Range range : {Range::Day, Range::Week, Range::Month, Range::Year, Range::All}) {
        const Span span = spanOf(range, samples, events, nowUtc);
        if (firstAfter(samples, span.to) - firstAtOrAfter(samples, span.from) >= 2)
            return range;
    }
    return Range::Day;
}

ValueAxis valueAxisFor(int64_t lowest, int64_t highest)
{
    // The axis takes in 0 to 100 at least, so small changes are not blown up to the full height.
    const int64_t lo = std::min<int64_t>(0, lowest);
    const int64_t hi = std::max<int64_t>(100, highest);
    // 25, 50, 100, 250, 500, 1000, ...: the first that needs eight steps at most.
    int64_t step = 25;
    for (int i = 0;; ++i) {
        const int64_t low = floorDiv(lo, step) * step;
        // Negating before and after floorDiv rounds up. A highest value of 730 gives 750 at steps
        // of 25 and 50, which need 30 and 15 steps; at 100 it gives 800 in eight steps, and the
        // axis is 0 to 800.
        const int64_t high = -floorDiv(-hi, step) * step;
        if ((high - low) / step <= 8)
            return {low, high, step};
        step = i % 3 == 2 ? step * 5 / 2 : step * 2;
    }
}

ValueAxis valueAxisOf(const std::vector<Sample>& samples, Span span, const Shown& shown)
{
    int64_t lowest = 0, highest = 100;
    // Hidden series and samples outside the span do not stretch the axis.
    for (auto it = firstAtOrAfter(samples, span.from); it != samples.end() && it->at.utc <= span.to; ++it)
        for (std::size_t s = 0; s < shown.size(); ++s)
            if (shown[s]) {
                lowest = std::min<int64_t>(lowest, it->values[s]);
                highest = std::max<int64_t>(highest, it->values[s]);
            }
    return valueAxisFor(lowest, highest);
}

double axisFraction(const ValueAxis& axis, double value)
{
    // The low end gives 0 and the high end 1; values off the axis fall outside that range and are
    // not clamped. On an axis from -50 to 100, the value 25 gives 0.5.
    return (value - static_cast<double>(axis.low))
           / static_cast<double>(std::max<int64_t>(1, axis.high - axis.low));
}

int columnOf(int64_t utc, Span span, int width)
{
    const double length = static_cast<double>(std::max<int64_t>(1, span.to - span.from));
    // span.from lands on column 0 and span.to on width - 1. Times outside the span give columns
    // outside the chart, which runsOf uses for its neighbours.
    const double x = static_cast<double>(utc - span.from) * (std::max(1, width) - 1) / length;
    // The clamp keeps the conversion to int defined for times far away from a short span.
    return static_cast<int>(std::clamp(std::floor(x + 0.5), -1e9, 1e9));
}

// A gap of exactly this length still joins; only a longer one can break a line. One daily mean on
// either side is enough for the two-day limit.
int64_t longestStepWhileRunning(const Sample& a, const Sample& b)
{
    // Hourly samples come at least once an hour of his life; a day's mean
    // stands for the day.
    return (a.daily || b.daily) ? 2 * secondsPerDay : 3 * secondsPerHour;
}

std::vector<Run> runsOf(const std::vector<Sample>& samples, Series series, Span span, int width)
{
    std::vector<Run> runs;
    auto begin = firstAtOrAfter(samples, span.from);
    auto end = firstAfter(samples, span.to);
    // One more sample on each side lets the line run on to the chart's edges instead of stopping
    // at the first and last sample within.
    if (begin != samples.begin())
        --begin;
    if (end != samples.end())
        ++end;
    const Sample* previous = nullptr;
    for (auto it = begin; it != end; ++it) {
        const int x = columnOf(it->at.utc, span, width);
        const int32_t v = (*it)[series];
        // A line breaks only where the gap is both long in time and wide enough in columns to be
        // seen. runs.back().back() exists here, because a previous sample has always left a
        // column.
        const bool broken = previous
                            && it->at.utc - previous->at.utc > longestStepWhileRunning(*previous, *it)
                            && x - runs.back().back().x >= narrowestBreak;
        if (!previous || broken)
            runs.emplace_back();
        previous = &*it;
        Run& run = runs.back();
        // Samples falling on one column are folded into it: 40, 55, 50 leave low 40, high 55, last
        // 50 and a count of 3, so a short peak survives on a crowded chart.
        if (!run.empty() && run.back().x == x) {
            Column& c = run.back();
            c.low = std::min(c.low, v);
            c.high = std::max(c.high, v);
            c.last = v;
            ++c.samples;
        } else {
            run.push_back({x, v, v, v, v, 1});
        }
    }
    return runs;
}

const std::vector<TimeStep>& timeSteps()
{
    // Ordered from short to long. The seconds are nominal for months and years; timeTicks goes by
    // unit and count alone. The table is built once, so the returned reference stays valid.
    static const std::vector<TimeStep> steps = {
        {secondsPerHour, TimeStep::Hours, 1, "HH:mm"},
        {3 * secondsPerHour, TimeStep::Hours, 3, "HH:mm"},
        {6 * secondsPerHour, TimeStep::Hours, 6, "HH:mm"},
        {12 * secondsPerHour, TimeStep::Hours, 12, "d MMM HH:mm"},
        {secondsPerDay, TimeStep::Days, 1, "ddd d"},
        {2 * secondsPerDay, TimeStep::Days, 2, "d MMM"},
        {7 * secondsPerDay, TimeStep::Days, 7, "d MMM"},
        {30 * secondsPerDay, TimeStep::Months, 1, "MMM yyyy"},
        {91 * secondsPerDay, TimeStep::Months, 3, "MMM yyyy"},
        {182 * secondsPerDay, TimeStep::Months, 6, "MMM yyyy"},
        {365 * secondsPerDay, TimeStep::Years, 1, "yyyy"},
        {5 * 365 * secondsPerDay, TimeStep::Years, 5, "yyyy"},
    };
    return steps;
}

// step.count must be positive, as it divides the hour, month or year and moves the loop on.
std::vector<int64_t> timeTicks(Span span, const TimeStep& step, int32_t (*offsetAt)(int64_t utc))
{
    // Local seconds back to UTC, with the offset in force then.
    auto toUtc = [offsetAt](int64_t local) {
        // The first offset is looked up as if local time were UTC and may be wrong near a clock
        // change. If +1 h becomes +2 h at 01:00 UTC, local 01:30 is first guessed as 23:30 UTC;
        // the offset there is +1 h, which gives the right 00:30.
        const int64_t guess = local - offsetAt(local);
        return local - offsetAt(guess);
    };
    const int64_t local = span.from + offsetAt(span.from);
    const int64_t day = floorDiv(local, secondsPerDay);
    const CivilDate date = civilDate(day);
    // The tick at or before the span's start, as a local day and second.
    int64_t year = date.year;
    unsigned month = date.month;
    int64_t t = 0;
    switch (step.unit) {
    case TimeStep::Hours: {
        const int64_t hourOfDay = (local - day * secondsPerDay) / secondsPerHour;
        // Rounds down to a multiple within the local day: at 14:20 a three-hour step starts from
        // 12:00.
        t = toUtc(day * secondsPerDay + hourOfDay / step.count * step.count * secondsPerHour);
        break;
    }
    case TimeStep::Days: t = toUtc(day * secondsPerDay); break;
    case TimeStep::Months:
        // Rounds down to the start of a group counted from January: with a count of 3, August
        // gives (8 - 1) / 3 * 3 + 1 = 7, July.
        month = (month - 1) / static_cast<unsigned>(step.count) * static_cast<unsigned>(step.count) + 1;
        t = toUtc(daysFromCivil(year, month, 1) * secondsPerDay);
        break;
    case TimeStep::Years:
        year = floorDiv(year, step.count) * step.count;
        month = 1;
        t = toUtc(daysFromCivil(year, 1, 1) * secondsPerDay);
        break;
    }
    std::vector<int64_t> ticks;
    int64_t dayCount = day;
    // The limit bounds the work and the result when a short step meets a very long span.
    while (t <= span.to && ticks.size() < 1000) {
        // The starting tick is usually before the span and is skipped; it serves only to align the
        // rest.
        if (t >= span.from)
            ticks.push_back(t);
        switch (step.unit) {
        case TimeStep::Hours: t += step.count * secondsPerHour; break;
        case TimeStep::Days:
            dayCount += step.count;
            // Converted from the local day each time rather than by adding 86400 seconds, so ticks
            // stay at local midnight across a clock change. Months and years do the same.
            t = toUtc(dayCount * secondsPerDay);
            break;
        case TimeStep::Months:
            month += static_cast<unsigned>(step.count);
            // A step past December carries into the next year: month 10 plus 3 becomes month 1.
            while (month > 12) {
                month -= 12;
                ++year;
            }
            t = toUtc(daysFromCivil(year, month, 1) * secondsPerDay);
            break;
        case TimeStep::Years:
            year += step.count;
            t = toUtc(daysFromCivil(year, 1, 1) * secondsPerDay);
            break;
        }
    }
    return ticks;
}

std::vector<std::size_t> marksDrawn(const std::vector<Event>& events, Span span, int width)
{
    constexpr int kinds = 16;
    const int cells = std::max(1, width) / markCell + 2;
    // One flag for each pair of cell and kind, so a crowd of like events gives one mark while
    // different kinds in the same cell keep their own.
    std::vector<bool> taken(static_cast<std::size_t>(cells * kinds));
    std::vector<std::size_t> out;
    const auto begin = std::lower_bound(events.begin(), events.end(), span.from,
                                        [](const Event& e, int64_t t) { return e.at.utc < t; });
    for (auto it = begin; it != events.end() && it->at.utc <= span.to; ++it) {
        // The clamp keeps the slot inside taken whatever the column.
        const int cell = std::clamp(columnOf(it->at.utc, span, width) / markCell, 0, cells - 1);
        const auto slot = static_cast<std::size_t>(cell * kinds + static_cast<int>(it->kind) % kinds);
        if (taken[slot])
            continue;
        taken[slot] = true;
        // The earliest event of its kind in the cell gets the mark. Indices refer to the events
        // passed in and hold only while that vector is unchanged.
        out.push_back(static_cast<std::size_t>(it - events.begin()));
    }
    return out;
}

// The result points into both vectors, which must outlive it unchanged. The nearest sample is
// taken however far away it is; reach limits only the events, both ends included.
Readout readoutAt(const std::vector<Sample>& samples, const std::vector<Event>& events, int64_t utc,
                  int64_t reach)
{
    Readout out;
    auto after = firstAtOrAfter(samples, utc);
    if (after != samples.end())
        out.sample = &*after;
    if (after != samples.begin()) {
        const Sample& before = *std::prev(after);
        // A tie goes to the earlier sample: between samples at 100 and 200, the moment 150 takes
        // 100 and 160 takes 200.
        if (!out.sample || utc - before.at.utc <= out.sample->at.utc - utc)
            out.sample = &before;
    }
    auto it = std::lower_bound(events.begin(), events.end(), utc - reach,
                               [](const Event& e, int64_t t) { return e.at.utc < t; });
    for (; it != events.end() && it->at.utc <= utc + reach; ++it)
        out.events.push_back(&*it);
    return out;
}

std::string valueText(Series series, int32_t value)
{
    return std::to_string(value) + (series == Series::Popularity ? " %" : "");
}

std::vector<std::string> readoutLines(const Readout& readout, const Shown& shown)
{
    std::vector<std::string> lines;
    if (readout.sample) {
        lines.push_back(timeText(readout.sample->at));
        for (int s = 0; s < seriesCount; ++s)
            if (shown[static_cast<std::size_t>(s)])
                lines.push_back(std::string(seriesName(static_cast<Series>(s))) + " "
                                + valueText(static_cast<Series>(s), readout.sample->values[static_cast<std::size_t>(s)]));
    }
    constexpr std::size_t most = 8;
    for (std::size_t i = 0; i < readout.events.size() && i < most; ++i)
        lines.push_back(timeText(readout.events[i]->at) + "  " + describe(*readout.events[i]));
    // Eleven events give eight lines and one that says 3 more.
    if (readout.events.size() > most)
        lines.push_back("… and " + std::to_string(readout.events.size() - most) + " more");
    return lines;
}

std::string timeText(const Instant& at)
{
    // The offset stored with the instant gives the local time of the record, whatever the zone is
    // now.
    const int64_t local = at.utc + at.offset;
    const int64_t day = floorDiv(local, secondsPerDay);
    // As the day is rounded down, this stays within 0 to 86399 even before 1970: local second -1
    // is day -1, second 86399, shown as 23:59.
    const int64_t second = local - day * secondsPerDay;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60));
    return dateText(day) + ", " + clock;
}

std::string isoTime(const Instant& at)
{
    const int64_t local = at.utc + at.offset;
    const int64_t day = floorDiv(local, secondsPerDay);
    const int64_t second = local - day * secondsPerDay;
    const CivilDate d = civilDate(day);
    char text[40];
    if (at.offset == 0) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", d.year, d.month, d.day,
                      static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                      static_cast<int>(second % 60));
    } else {
        // The sign is split off first, since dividing a negative offset would put a minus into
        // both hours and minutes. An offset of -12600 becomes -03:30.
        const int32_t off = at.offset < 0 ? -at.offset : at.offset;
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", d.year, d.month,
                      d.day, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                      static_cast<int>(second % 60), at.offset < 0 ? '-' : '+',
                      static_cast<int>(off / 3600), static_cast<int>(off / 60 % 60));
    }
    return text;
}

namespace {
std::string csvField(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // A quote inside the field is doubled, and the field is quoted as a whole, so commas and
        // line breaks in it do not split the row.
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}
} // namespace

std::string samplesCsv(const std::vector<Sample>& samples)
{
    std::string out = "time,daily,weight";
    for (int s = 0; s < seriesCount; ++s)
        out += "," + std::string(seriesKey(static_cast<Series>(s)));
    out += '\n';
    for (const Sample& sample : samples) {
        out += isoTime(sample.at) + (sample.daily ? ",1," : ",0,") + std::to_string(sample.weight);
        // The values must be in the order of the Series numbers, as the header names its columns
        // in that order.
        for (int32_t v : sample.values)
            out += "," + std::to_string(v);
        out += '\n';
    }
    return out;
}

std::string eventsCsv(const std::vector<Event>& events)
{
    // Only the two free texts go through csvField; time and kind name are written bare and must
    // hold no comma or quote.
    std::string out = "time,kind,text,description\n";
    for (const Event& e : events)
        out += isoTime(e.at) + "," + std::string(kindName(e.kind)) + "," + csvField(e.text) + ","
               + csvField(describe(e)) + "\n";
    return out;
}

} // namespace pm::history
