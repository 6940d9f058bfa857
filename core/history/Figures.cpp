/*
 * Boils the samples and events down to one set of figures and puts those into text, as table rows
 * and as first-person sentences. figuresOf does the counting in one pass over the events, one over
 * the samples and one over the daily means. recordRows and inHisWords only read its result, so
 * both tell the same numbers. They share hasBestAndWorst, which must hold before either reads the
 * best and worst day. Nothing is kept between calls.
 */
#include "history/Figures.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

namespace pm::history {

CivilDate civilDate(int64_t localDay)
{
    // Days to the proleptic Gregorian calendar, in eras of 400 years.
    const int64_t z = localDay + 719468;
    // Floor division keeps days before year 0 in the right era, so the day within the era stays in
    // 0 to 146096. Day 0 gives era 4 and day 135080 of it.
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era, 0
    // to 399. The last term keeps the era's final day in year 399. Day 135080 gives 134991 / 365 =
    // 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years are counted from 1 March here, which puts the leap day last, and month 0 is March.
    // Five months from March hold 153 days. Day 306 of the year gives month 10, which is January,
    // and day 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end a year counted from March, so they belong to the next calendar
    // year: 369 + 1600 + 1 = 1970 for day 0.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

std::string dateText(int64_t localDay)
{
    static constexpr std::array<const char*, 12> months = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const CivilDate d = civilDate(localDay);
    return std::to_string(d.day) + " " + months[d.month - 1] + " " + std::to_string(d.year);
}

// The events may come in any order, but the samples must be in time order, because spells are
// measured from one sample to a later one.
RecordFigures figuresOf(const std::vector<Sample>& samples, const std::vector<Event>& events)
{
    RecordFigures f;
    std::set<int64_t> days;
    std::set<std::string> adopted;
    for (const Event& e : events) {
        // A day counts as in office when it holds an event or a sample; the set counts it once
        // however many it holds.
        days.insert(localDayOf(e.at));
        switch (e.kind) {
        case EventKind::VotedFor:
        case EventKind::Endorsed: ++f.judgedFor; break;
        case EventKind::VotedAgainst:
        case EventKind::Rejected: ++f.judgedAgainst; break;
        case EventKind::IdeaSubmitted: ++f.ideasSubmitted; break;
        // Collected by text, so an idea spoken several times counts as one adopted.
        case EventKind::IdeaSpoken: adopted.insert(e.text); break;
        case EventKind::JobAnnounced: ++f.jobs; break;
        case EventKind::SponsorDeal: ++f.sponsorDeals; break;
        case EventKind::Died: ++f.deaths; break;
        case EventKind::Resurrected: ++f.resurrections; break;
        case EventKind::RoseToRuler: f.ruled = true; break;
        case EventKind::Speech: ++f.speeches; break;
        case EventKind::MpShot: ++f.mpsShot; break;
        case EventKind::MpFreed: ++f.mpsFreed; break;
        case EventKind::StatementMade: break;
        }
    }
    f.ideasAdopted = static_cast<int64_t>(adopted.size());

    // Approval by day (weighted by what each sample stands for), and spells.
    std::map<int64_t, std::pair<double, int64_t>> approvalByDay;
    // Set while a spell above 50 is open, to the time of its first sample.
    std::optional<int64_t> spellStart;
    int64_t lastTime = 0;
    for (const Sample& s : samples) {
        const int64_t day = localDayOf(s.at);
        days.insert(day);
        auto& [sum, weight] = approvalByDay[day];
        // A daily sample counts as many times as the samples it stands for: 60 with weight 24 and
        // 40 with weight 1 give 1480 / 25 = 59.2. The floor of 1 keeps the divisor above zero.
        sum += static_cast<double>(s[Series::Popularity]) * std::max(1, s.weight);
        weight += std::max(1, s.weight);
        const bool above = s[Series::Popularity] > 50;
        f.everAbove50 = f.everAbove50 || above;
        if (above && !spellStart)
            spellStart = s.at.utc;
        // A spell runs up to the first sample at 50 or below: 60 at 10:00, 55 at 11:00 and 50 at
        // 12:00 make 7200 seconds.
        if (!above && spellStart) {
            f.longestSpellAbove50 = std::max(f.longestSpellAbove50, s.at.utc - *spellStart);
            spellStart.reset();
        }
        lastTime = s.at.utc;
    }
    // A spell still open at the end is measured to the last sample. A lone sample above 50 gives 0
    // seconds, so everAbove50 is what tells that from no spell.
    if (spellStart)
        f.longestSpellAbove50 = std::max(f.longestSpellAbove50, lastTime - *spellStart);
    // The days come in ascending order and the comparisons are strict, so the earliest of equal
    // days is kept.
    for (const auto& [day, sw] : approvalByDay) {
        const DayFigure figure{day, sw.first / static_cast<double>(sw.second)};
        if (!f.bestDay || figure.approval > f.bestDay->approval)
            f.bestDay = figure;
        if (!f.worstDay || figure.approval < f.worstDay->approval)
            f.worstDay = figure;
    }
    f.daysInOffice = static_cast<int64_t>(days.size());
    f.daysSampled = static_cast<int64_t>(approvalByDay.size());
    return f;
}

// Whole hours only, the rest is dropped: 190800 seconds are 53 hours, "2 days 5 hours". A part
// that is zero is left out.
std::string durationText(int64_t seconds)
{
    const int64_t hours = seconds / secondsPerHour;
    if (hours == 0)
        return "less than an hour";
    const int64_t d = hours / 24;
    const int64_t h = hours % 24;
    auto unit = [](int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (d == 0)
        return unit(h, "hour", "hours");
    if (h == 0)
        return unit(d, "day", "days");
    return unit(d, "day", "days") + " " + unit(h, "hour", "hours");
}

namespace {
std::string percent(double approval)
{
    return std::to_string(static_cast<long long>(std::lround(approval))) + " %";
}
std::string times(int64_t n)
{
    return n == 0 ? "not once" : n == 1 ? "once" : n == 2 ? "twice" : std::to_string(n) + " times";
}
std::string count(int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

// When all daily means are equal, best and worst are both the first day, and there is nothing to
// tell apart.
bool hasBestAndWorst(const RecordFigures& f)
{
    return f.daysSampled >= 2 && f.bestDay && f.worstDay && f.bestDay->localDay != f.worstDay->localDay;
}

std::vector<std::pair<std::string, std::string>> recordRows(const RecordFigures& f)
{
    auto n = [](int64_t v) { return std::to_string(v); };
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Days in office", n(f.daysInOffice)},
        {"Statements judged for", n(f.judgedFor)},
        {"Statements judged against", n(f.judgedAgainst)},
        {"Forum ideas submitted", n(f.ideasSubmitted)},
        {"Forum ideas adopted", n(f.ideasAdopted)},
        {"Sponsor deals", n(f.sponsorDeals)},
        {"Jobs announced", n(f.jobs)},
        {"Speeches", n(f.speeches)},
        {"Deaths", n(f.deaths)},
        {"Resurrections", n(f.resurrections)},
        {"MPs shot", n(f.mpsShot)},
        {"MPs freed", n(f.mpsFreed)},
        {"Longest spell above 50 %", f.everAbove50 ? durationText(f.longestSpellAbove50) : "never above 50 %"},
    };
    // Only then are both optional days sure to hold a value.
    if (hasBestAndWorst(f)) {
        rows.emplace_back("Best day", dateText(f.bestDay->localDay) + ", " + percent(f.bestDay->approval));
        rows.emplace_back("Worst day",
                          dateText(f.worstDay->localDay) + ", " + percent(f.worstDay->approval));
    }
    return rows;
}

std::vector<std::string> inHisWords(const RecordFigures& f)
{
    std::vector<std::string> out;
    // With no day recorded the other figures are zero or empty too, so this one sentence stands
    // alone.
    if (f.daysInOffice == 0) {
        out.emplace_back("My premiership has only just begun - history will be kind to me.");
        return out;
    }
    out.push_back("I have served the nation for " + std::to_string(f.daysInOffice)
                  + (f.daysInOffice == 1 ? " day." : " days."));
    if (f.judgedFor == 0 && f.judgedAgainst == 0)
        out.emplace_back("Nobody has judged my policies yet.");
    else
        out.push_back("You backed my policies " + times(f.judgedFor) + " and turned them down "
                      + times(f.judgedAgainst) + ".");
    if (f.ideasSubmitted > 0)
        out.push_back("Of your " + count(f.ideasSubmitted, "forum idea", "forum ideas") + " I made "
                      + (f.ideasAdopted == 0 ? std::string("none") : std::to_string(f.ideasAdopted))
                      + " my own." + (f.ideasAdopted > 0 ? " You’re welcome." : ""));
    if (f.sponsorDeals > 0)
        out.push_back("The government was sold to a sponsor " + times(f.sponsorDeals)
                      + ", and I regret nothing.");
    if (f.deaths > 0)
        out.push_back("I died " + times(f.deaths)
                      + (f.resurrections > 0 ? " and rose again " + times(f.resurrections) + "."
                                             : " and have not risen yet."));
    if (f.ruled)
        out.emplace_back("I have known absolute power, and it suited me.");
    if (f.mpsShot > 0 || f.mpsFreed > 0)
        out.push_back(count(f.mpsShot, "MP was", "MPs were") + " shot and " + std::to_string(f.mpsFreed)
                      + " set free. Natural wastage.");
    if (!f.everAbove50)
        out.emplace_back("I was never above 50 %. Polls are for the little people.");
    else
        out.push_back("My longest spell above 50 % lasted " + durationText(f.longestSpellAbove50) + ".");
    if (hasBestAndWorst(f))
        out.push_back("My finest hour was " + dateText(f.bestDay->localDay) + " ("
                      + percent(f.bestDay->approval) + "); " + dateText(f.worstDay->localDay)
                      + " (" + percent(f.worstDay->approval) + ") never happened.");
    return out;
}

} // namespace pm::history
