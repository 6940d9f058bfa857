// A made-up premiership for the tracker's tests, benchmark and screenshots:
// hourly samples of values that wander as a pet's do, and events of every
// kind spread over the same time, from a fixed seed.
#pragma once

#include "history/Record.h"
#include "system/Random.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace pm::test {

// Both lists come out in ascending time order and cover the same period, with events falling
// strictly between the first and last sample when the period is long enough.
struct SyntheticRecord {
    std::vector<history::Sample> samples;
    std::vector<history::Event> events;
};

// The generator is local, so equal arguments give an equal record. The samples draw from it before
// the events do: another value of days, or an extra draw in the sample loop, changes the events
// too.
inline SyntheticRecord syntheticRecord(int64_t endUtc, int days, std::size_t eventCount,
                                       uint32_t seed = 7)
{
    static constexpr std::array<const char*, 8> statements = {
        "We will privatise the weather",
        "Every pensioner shall receive a commemorative mug",
        "Hedgehogs will be given the vote",
        "Motorways shall be narrowed to save paint",
        "A second moon will be built for the north",
        "Europe will be moved slightly to the left",
        "Queues are the backbone of our nation",
        "School dinners will be served by the army"};
    static constexpr std::array<const char*, 4> mps = {"Ann Ferrow (Lab)", "Basil Quorn (Con)",
                                                       "Cyra Dunmore (LD)", "Ewan Plaskett (Lab)"};
    LcgRandom random(seed);
    // Moves a value by at most step either way, then clamps it. With step 3 the draw is 0 to 6,
    // and subtracting 3 gives -3 to 3.
    auto wander = [&random](int32_t value, int32_t step, int32_t low, int32_t high) {
        return std::clamp(value + random(static_cast<uint32_t>(2 * step + 1)) - step, low, high);
    };
    SyntheticRecord out;
    const int64_t start = endUtc - int64_t{days} * history::secondsPerDay;
    // Declared outside the loop so that each sample starts from the one before it. The values set
    // here are moved once before the first sample is stored, and series the loop does not touch
    // keep theirs.
    history::Sample s;
    s.values = {50, 90, 40, 0, 0, 0, 0, 0, 0, 0, 0};
    // The end is included, so one day gives 25 samples, not 24.
    for (int64_t t = start; t <= endUtc; t += history::secondsPerHour) {
        s.at = {t, 3600};
        using history::Series;
        s[Series::Popularity] = wander(s[Series::Popularity], 3, 2, 99);
        s[Series::Health] = wander(s[Series::Health], 2, 5, 100);
        s[Series::Hunger] = wander(s[Series::Hunger], 4, 0, 100);
        for (Series p : {Series::Social, Series::Environment, Series::Europe, Series::Economic,
                         Series::General, Series::Defence})
            s[p] = wander(s[p], 2, -40, 40);
        s[Series::Drunkenness] = wander(s[Series::Drunkenness], 1, 0, 12);
        out.samples.push_back(s);
    }
    const int64_t span = endUtc - start;
    for (std::size_t i = 0; i < eventCount; ++i) {
        history::Event e;
        // Spaces the events evenly and keeps them off both ends: three events over 86400 seconds
        // fall at 21600, 43200 and 64800. Multiplying before dividing keeps the fraction from
        // being lost.
        e.at = {start + span * static_cast<int64_t>(i + 1) / static_cast<int64_t>(eventCount + 1), 3600};
        // The limits below are cumulative, so a kind's share is the gap to the previous limit:
        // VotedAgainst takes 30 to 54, or 25 in 100.
        const int32_t roll = random(100);
        using history::EventKind;
        if (roll < 30) e.kind = EventKind::VotedFor;
        else if (roll < 55) e.kind = EventKind::VotedAgainst;
        else if (roll < 65) e.kind = EventKind::Endorsed;
        else if (roll < 75) e.kind = EventKind::Rejected;
        else if (roll < 79) e.kind = EventKind::IdeaSubmitted;
        else if (roll < 81) e.kind = EventKind::IdeaSpoken;
        else if (roll < 85) e.kind = EventKind::JobAnnounced;
        else if (roll < 88) e.kind = EventKind::SponsorDeal;
        else if (roll < 91) e.kind = EventKind::Speech;
        else if (roll < 96) e.kind = EventKind::MpShot;
        else if (roll < 98) e.kind = EventKind::MpFreed;
        else if (roll < 99) e.kind = EventKind::Died;
        else e.kind = EventKind::Resurrected;
        // Only MpShot and the default kinds draw a second number here. The bounds 4 and 8 must
        // match the sizes of mps and statements.
        switch (e.kind) {
        case EventKind::MpShot: e.text = mps[static_cast<std::size_t>(random(4))]; break;
        case EventKind::JobAnnounced: e.text = "I am appointing a Minister for Puddles"; break;
        case EventKind::SponsorDeal: e.text = "Fizzo Cola: Parliament is now sponsored by Fizzo"; break;
        case EventKind::Died:
        case EventKind::Resurrected:
        case EventKind::Speech:
        case EventKind::MpFreed: break;
        default: e.text = statements[static_cast<std::size_t>(random(8))];
        }
        out.events.push_back(std::move(e));
    }
    return out;
}

} // namespace pm::test
