/*
 * Turns a pet's state into a sample and gives series and events the words they are shown with.
 * Series names come from a table indexed by the enumerator, event names from a switch, and
 * describe() adds an event's text to its kind name. Nothing here keeps state between calls, so the
 * functions can be called in any order.
 */
#include "history/Record.h"

#include "pet/PetState.h"

#include <algorithm>
#include <limits>

namespace pm::history {

namespace {
struct SeriesNames {
    std::string_view name;
    std::string_view key;
};
// The order must follow Series, since the enumerator is the index: Hunger is 2 and picks the third
// row. The keys are spelled like the columns of the samples table in SQLite.
constexpr std::array<SeriesNames, seriesCount> names = {{
    {"Popularity", "popularity"},
    {"Health", "health"},
    {"Hunger", "hunger"},
    {"Self-sufficiency", "selfsuf"},
    {"Social", "social"},
    {"Environment", "environment"},
    {"Europe", "europe"},
    {"Economic", "economic"},
    {"General", "general"},
    {"Defence", "defence"},
    {"Drunkenness", "drunkenness"},
}};

int32_t saturated(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

std::string_view seriesName(Series series) { return names[static_cast<std::size_t>(series)].name; }
std::string_view seriesKey(Series series) { return names[static_cast<std::size_t>(series)].key; }

Sample sampleOf(const PetState& pet, Instant at)
{
    Sample s;
    s.at = at;
    // The sum is made in 64 bits and then clamped: a popular of 2147483647 gives 2147483697 and is
    // kept as 2147483647, where a 32-bit addition would overflow.
    s[Series::Popularity] = saturated(int64_t{pet.popular} + 50);
    s[Series::Health] = pet.health;
    s[Series::Hunger] = pet.hunger;
    s[Series::SelfSufficiency] = pet.selfsuf;
    s[Series::Social] = pet.social;
    s[Series::Environment] = pet.environment;
    s[Series::Europe] = pet.europe;
    s[Series::Economic] = pet.economic;
    s[Series::General] = pet.general;
    s[Series::Defence] = pet.defence;
    s[Series::Drunkenness] = pet.drunkenness;
    return s;
}

std::string_view kindName(EventKind kind)
{
    switch (kind) {
    case EventKind::VotedFor: return "Voted for";
    case EventKind::VotedAgainst: return "Voted down";
    case EventKind::Endorsed: return "Endorsed with a treat";
    case EventKind::Rejected: return "Rejected with a punishment";
    case EventKind::IdeaSubmitted: return "Forum idea submitted";
    case EventKind::IdeaSpoken: return "Forum idea adopted";
    case EventKind::JobAnnounced: return "Job announced";
    case EventKind::SponsorDeal: return "Sold to a sponsor";
    case EventKind::Died: return "Died";
    case EventKind::Resurrected: return "Resurrected";
    case EventKind::RoseToRuler: return "Seized power";
    case EventKind::Speech: return "Gave a speech";
    case EventKind::MpShot: return "MP shot";
    case EventKind::MpFreed: return "MP freed";
    case EventKind::StatementMade: return "Statement";
    }
    // Reached for a number outside the enumeration, such as one cast from a stored integer.
    return "Event";
}

std::string describe(const Event& event)
{
    std::string out(kindName(event.kind));
    // Without a text the kind name stands alone, with no colon after it.
    if (event.text.empty())
        return out;
    switch (event.kind) {
    case EventKind::VotedFor:
    case EventKind::VotedAgainst:
    case EventKind::Endorsed:
    case EventKind::Rejected:
    case EventKind::IdeaSubmitted:
    case EventKind::IdeaSpoken:
    case EventKind::StatementMade:
        return out + ": '" + event.text + "'";
    default:
        return out + ": " + event.text;
    }
}

} // namespace pm::history
