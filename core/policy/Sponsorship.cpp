/*
 * Runs a sponsor deal: the dialog's choice selects a sponsor, whose headline replaces the caller's
 * line and whose effects are added to six scores. The pet's method passes its own fields by
 * reference, then records the deal in the history.
 */
#include "policy/Sponsorship.h"

#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

namespace pm {

SponsorVisit sponsorHeadline(Random& random, const std::function<int()>& showDialog, Text& line,
                             int32_t& environment, int32_t& defence, int32_t& social,
                             int32_t& drunkenness, int32_t& economic, int32_t& europe)
{
    SponsorVisit visit;
    visit.sponsorIndex = static_cast<int16_t>(showDialog());
    // No selection or an index beyond the list leaves before any draw, so the line and scores stay
    // untouched; the raw index is still returned.
    if (visit.sponsorIndex < 0 || visit.sponsorIndex >= static_cast<int>(lines::sponsors.size()))
        return visit;
    const lines::Sponsor& sponsor = lines::sponsors[static_cast<std::size_t>(visit.sponsorIndex)];
    const auto pool = static_cast<uint32_t>(sponsor.headlines.size());
    // One-headline pools take it without a draw; Glaxo Welcome alone draws for it.
    if (pool >= 2 || visit.sponsorIndex == 8)
        visit.headlinePick = static_cast<int16_t>(random(pool));
    line = sponsor.headlines[static_cast<std::size_t>(visit.headlinePick)];
    // Each sum is made in 64 bits, so it cannot overflow before wrap32 brings it back to 32.
    environment = wrap32(int64_t{environment} + sponsor.effect.environment);
    defence = wrap32(int64_t{defence} + sponsor.effect.defence);
    social = wrap32(int64_t{social} + sponsor.effect.social);
    drunkenness = wrap32(int64_t{drunkenness} + sponsor.effect.drunkenness);
    economic = wrap32(int64_t{economic} + sponsor.effect.economic);
    europe = wrap32(int64_t{europe} + sponsor.effect.europe);
    return visit;
}

void Ploxby::sponsir()
{
    const SponsorVisit visit =
        sponsorHeadline(random_, [this] { return host_.runSponsorDialog(); }, voiceLine,
                        environment, defence, social, drunkenness, economic, europe);
    // The visit can carry an index outside the list, so it is checked again before the lookup. By
    // now voiceLine already holds the new headline.
    if (visit.sponsorIndex >= 0 && visit.sponsorIndex < static_cast<int>(lines::sponsors.size()))
        note(history::EventKind::SponsorDeal,
             std::string(lines::sponsors[static_cast<std::size_t>(visit.sponsorIndex)].name) + ": "
                 + voiceLine.str());
}

} // namespace pm
