// The premiership record: what the pet's history holds. Samples of every value
// the pet keeps, taken once an hour of his life and at every event that moves
// them, and the events themselves with their time, kind and text. Times are
// seconds since the epoch (UTC) with the local offset of that moment, so a
// day is the user's day even across daylight-saving changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {
struct PetState;
}

namespace pm::history {

constexpr int64_t secondsPerHour = 3600;
constexpr int64_t secondsPerDay = 86400;

struct Instant {
    int64_t utc = 0;     // seconds since 1970-01-01 00:00 UTC
    int32_t offset = 0;  // local time minus UTC at that moment, in seconds
};

// floor(a / b) for b > 0, also for negative a.
constexpr int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
// The hour of the pet's life an instant falls in (UTC hours: a change of
// daylight-saving time neither skips nor repeats one).
constexpr int64_t hourOf(const Instant& t) { return floorDiv(t.utc, secondsPerHour); }
// The user's calendar day, counted from 1970-01-01 local.
constexpr int64_t localDayOf(const Instant& t) { return floorDiv(t.utc + t.offset, secondsPerDay); }

// The values a sample holds, in this order everywhere (columns, CSV, legend).
enum class Series : int {
    Popularity,  // as the P readout shows it: popular + 50
    Health,
    Hunger,
    SelfSufficiency,
    Social,
    Environment,
    Europe,
    Economic,
    General,
    Defence,
    Drunkenness,
};
constexpr int seriesCount = 11;
// The series' names as the legend and the CSV header show them.
std::string_view seriesName(Series series);
std::string_view seriesKey(Series series);  // lower case, for the CSV and the store

struct Sample {
    int64_t id = 0;     // the store's number for it; 0 until stored
    Instant at;
    bool daily = false;  // the mean of a whole day's samples
    int32_t weight = 1;  // how many samples a daily one stands for
    std::array<int32_t, seriesCount> values{};

    int32_t operator[](Series s) const { return values[static_cast<std::size_t>(s)]; }
    int32_t& operator[](Series s) { return values[static_cast<std::size_t>(s)]; }
};

Sample sampleOf(const PetState& pet, Instant at);

enum class EventKind : int {
    VotedFor = 1,
    VotedAgainst = 2,
    Endorsed = 3,      // a statement judged for by food or drink
    Rejected = 4,      // a statement judged against by punishment
    IdeaSubmitted = 5,
    IdeaSpoken = 6,    // a forum idea the pet later made as a statement
    JobAnnounced = 7,
    SponsorDeal = 8,
    Died = 9,
    Resurrected = 10,
    RoseToRuler = 11,
    Speech = 12,
    MpShot = 13,
    MpFreed = 14,
    // Not kept: every statement the pet makes is offered to the record, which
    // keeps it only as IdeaSpoken when it was a forum idea.
    StatementMade = 100,
};
constexpr bool isKeptKind(int kind) { return kind >= 1 && kind <= 14; }

struct Event {
    Instant at;
    EventKind kind = EventKind::Died;
    std::string text;  // the statement, idea, job, sponsor or MP; may be empty
};

// What the tracker shows on hover, e.g. "Voted down: 'We will privatise the weather'".
std::string describe(const Event& event);
std::string_view kindName(EventKind kind);

// Samples older than this are kept as one a day.
constexpr int64_t hourlyKeptFor = 90 * secondsPerDay;

// A day's samples replaced by their mean.
struct DailyMerge {
    std::vector<int64_t> replaced;  // ids of the samples it replaces
    Sample daily;
};

// One write to the store: all of it or nothing.
struct Batch {
    std::vector<Sample> samples;
    std::vector<Event> events;
    // Statements the pet made, offered to the record as possible forum ideas.
    std::vector<Event> statements;
    // When set, the days before this instant's hourly samples are merged.
    std::optional<Instant> compactBefore;
    std::vector<DailyMerge> merges;

    bool empty() const
    {
        return samples.empty() && events.empty() && statements.empty() && !compactBefore
               && merges.empty();
    }
};

} // namespace pm::history
