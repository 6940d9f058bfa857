// The poll tracker's chart worked out without a screen: which span of time it
// shows, the steps of its axes, what each pixel column of a series holds,
// which event marks are drawn, the readout at a moment, and the record as
// CSV. The window only paints what these give and binds them to the mouse
// and the keyboard.
#pragma once

#include "history/Record.h"

#include <array>
#include <string>
#include <vector>

namespace pm::history {

enum class Range { Day, Week, Month, Year, All };

struct Span {
    int64_t from = 0, to = 0;  // seconds since the epoch, both shown
    bool operator==(const Span&) const = default;
};

// The span a range shows: it ends at the newest thing recorded (a record
// read while the pet is away still shows his last days), or now when
// nothing is, and reaches back the range's length; All reaches back to the
// oldest thing recorded.
Span spanOf(Range range, const std::vector<Sample>& samples, const std::vector<Event>& events,
            int64_t nowUtc);
// The shortest range whose span holds two samples or more; Day when none does.
Range defaultRange(const std::vector<Sample>& samples, const std::vector<Event>& events,
                   int64_t nowUtc);

using Shown = std::array<bool, seriesCount>;

// The value axis: from low to high in steps of step, all round values, over
// 0 to 100 and every value shown in the span.
struct ValueAxis {
    int64_t low = 0, high = 100, step = 25;
    bool operator==(const ValueAxis&) const = default;
};
ValueAxis valueAxisFor(int64_t lowest, int64_t highest);
ValueAxis valueAxisOf(const std::vector<Sample>& samples, Span span, const Shown& shown);
// Where a value sits on the axis: 0 at low, 1 at high.
double axisFraction(const ValueAxis& axis, double value);

// The pixel column of a moment, for a plot width columns wide: from is
// column 0, to the last; moments outside the span fall outside.
int columnOf(int64_t utc, Span span, int width);

// One pixel column of a series: the lowest and highest value recorded in
// it, and the first and last, which the line runs through.
struct Column {
    int x = 0;
    int32_t low = 0, high = 0, first = 0, last = 0;
    int samples = 0;
};
// The columns of one unbroken line; a single column is drawn as a point.
using Run = std::vector<Column>;
// A series over the span, as runs: a line breaks only where the pet was not
// running (samples further apart than he takes them) and the break is wide
// enough to be seen. The samples on either side of the span are kept, so
// lines run to the edges.
std::vector<Run> runsOf(const std::vector<Sample>& samples, Series series, Span span, int width);
// Two samples further apart than this were not taken in one run of the pet.
int64_t longestStepWhileRunning(const Sample& a, const Sample& b);
// A break narrower than this many columns cannot be seen and is joined.
constexpr int narrowestBreak = 3;

// The time axis' step: the finest whose labels stand apart.
struct TimeStep {
    int64_t seconds;  // approximate for months and years
    enum Unit { Hours, Days, Months, Years } unit;
    int count;
    const char* format;  // the labels' format, as QDateTime writes them
};
const std::vector<TimeStep>& timeSteps();
// The ticks of a step over the span, at local times (a day starts at the
// user's midnight), using the offset of each moment.
std::vector<int64_t> timeTicks(Span span, const TimeStep& step, int32_t (*offsetAt)(int64_t utc));

// The events whose marks are drawn: one of each kind in every cell of this
// many columns, so that fifty thousand events stay legible and cost no more
// to draw than a few hundred. Indices into events.
constexpr int markCell = 3;
std::vector<std::size_t> marksDrawn(const std::vector<Event>& events, Span span, int width);

// The readout at a moment: the time, the values of the sample nearest to it
// and the events within reach of it (seconds either side).
struct Readout {
    const Sample* sample = nullptr;
    std::vector<const Event*> events;
};
Readout readoutAt(const std::vector<Sample>& samples, const std::vector<Event>& events, int64_t utc,
                  int64_t reach);
// The readout as lines: "5 January 2027, 14:00", "Popularity 43 %",
// "Health 80", then one line an event.
std::vector<std::string> readoutLines(const Readout& readout, const Shown& shown);
// A value as the tracker shows it: popularity in per cent.
std::string valueText(Series series, int32_t value);

// "5 January 2027, 14:05", as the moment was on the user's clock.
std::string timeText(const Instant& at);
// "2027-01-05T14:05:00+01:00".
std::string isoTime(const Instant& at);
// The record as the export writes it.
std::string samplesCsv(const std::vector<Sample>& samples);
std::string eventsCsv(const std::vector<Event>& events);

} // namespace pm::history
