// The record's figures from a small fixture history: counts by kind, days in
// office by the user's calendar, the longest spell above 50 % and the best and
// worst days; and how he puts them.
#include "history/Figures.h"
#include "support/HistoryFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace pm::test {
namespace {

using history::EventKind;
constexpr int64_t H = 3600;

// Every sample carries the +1 h offset. A weight above 1 marks it as a day already thinned, so the
// flag and the weight cannot disagree in the fixture.
history::Sample at(int64_t utc, int32_t approval, int32_t weight = 1)
{
    history::Sample s;
    s.at = {utc, 3600};
    s.weight = weight;
    s.daily = weight > 1;
    s[history::Series::Popularity] = approval;
    return s;
}

TEST(HistoryFigures, TheRecordOfAFixtureHistory)
{
    const int64_t d0 = midJune2026;  // Monday 15 June 2026, local +1 h
    // A spell runs from the first sample above 50 to the next one that is not. The first goes from
    // 55 at 09:00 to 45 at 15:00, the second from 70 at 08:00 to 20 at 22:30. The May day stands
    // at exactly 50, which is not above it.
    const std::vector<history::Sample> samples = {
        at(d0 + 8 * H, 40),   at(d0 + 9 * H, 55),  at(d0 + 10 * H, 60),  // above from 09:00
        at(d0 + 14 * H, 52),  at(d0 + 15 * H, 45),                       // ...to 15:00: 6 hours
        at(d0 + 24 * H + 8 * H, 70), at(d0 + 24 * H + 20 * H, 80),       // 16 June, best
        at(d0 + 24 * H + 22 * H + 30 * 60, 20),  // 23:30 local: still 16 June; ends a 14.5 h spell
        at(d0 + 48 * H + 23 * H, 10),            // 00:00 local on 18 June: the worst day
        at(d0 - 30 * 24 * H, 50, 24),            // a day thinned long ago, 16 May
    };
    // The fixture lists the May day last for the reader's sake, while the figures are worked out
    // from samples in time order.
    std::vector<history::Sample> ordered = samples;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.at.utc < b.at.utc; });
    auto ev = [](EventKind kind, std::string text, int64_t utc) {
        return history::Event{{utc, 3600}, kind, std::move(text)};
    };
    // The events, unlike the samples, are passed in the order written here, which is not by time.
    const std::vector<history::Event> events = {
        ev(EventKind::VotedFor, "A", d0 + 9 * H),      ev(EventKind::Endorsed, "B", d0 + 9 * H),
        ev(EventKind::VotedAgainst, "C", d0 + 9 * H),  ev(EventKind::Rejected, "D", d0 + 9 * H),
        ev(EventKind::Rejected, "E", d0 + 9 * H),      ev(EventKind::IdeaSubmitted, "Cows", d0),
        ev(EventKind::IdeaSubmitted, "Moon", d0),      ev(EventKind::IdeaSpoken, "Cows", d0 + H),
        ev(EventKind::IdeaSpoken, "Cows", d0 + 2 * H), ev(EventKind::SponsorDeal, "X: y", d0),
        ev(EventKind::Died, "", d0 + 3 * H),           ev(EventKind::Resurrected, "", d0 + 3 * H),
        ev(EventKind::Died, "", d0 + 4 * H),           ev(EventKind::MpShot, "Ann Ferrow", d0),
        ev(EventKind::MpShot, "Bob Quill", d0),        ev(EventKind::MpFreed, "Cy Dunmore", d0),
        ev(EventKind::Speech, "", d0 + 20 * 24 * H),  // a day with an event but no sample
    };
    const history::RecordFigures f = history::figuresOf(ordered, events);
    EXPECT_EQ(f.daysInOffice, 5);  // 16 May, 15, 16 and 18 June, 5 July
    // A vote for and an endorsement count together as judged for. The 3 against are likewise one
    // vote and two rejections.
    EXPECT_EQ(f.judgedFor, 2);
    EXPECT_EQ(f.judgedAgainst, 3);
    EXPECT_EQ(f.ideasSubmitted, 2);
    // Adoption counts ideas, not utterances: "Cows" is spoken twice and counts once, and "Moon" is
    // never spoken.
    EXPECT_EQ(f.ideasAdopted, 1);
    EXPECT_EQ(f.sponsorDeals, 1);
    EXPECT_EQ(f.deaths, 2);
    EXPECT_EQ(f.resurrections, 1);
    EXPECT_EQ(f.mpsShot, 2);
    EXPECT_EQ(f.mpsFreed, 1);
    EXPECT_EQ(f.speeches, 1);
    EXPECT_EQ(f.longestSpellAbove50, 14 * H + 30 * 60);
    ASSERT_TRUE(f.bestDay && f.worstDay);
    EXPECT_EQ(history::dateText(f.bestDay->localDay), "16 June 2026");
    // A day is ranked by its mean, not its peak or its close. The late 20 pulls 16 June down to
    // about 56.7, still ahead of 50.4 on 15 June and 50 in May.
    EXPECT_NEAR(f.bestDay->approval, (70 + 80 + 20) / 3.0, 1e-9);
    // The sample is at 23:00 UTC on 17 June, so a calendar kept in UTC would name the wrong day
    // here.
    EXPECT_EQ(history::dateText(f.worstDay->localDay), "18 June 2026");
    EXPECT_EQ(f.worstDay->approval, 10);

    const auto words = history::inHisWords(f);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], "I have served the nation for 5 days.");
    // Two is said as "twice" and three as a figure with "times"; one and none have wordings of
    // their own, tested further down.
    EXPECT_EQ(words[1], "You backed my policies twice and turned them down 3 times.");
}

TEST(HistoryFigures, CalendarDatesAndDurations)
{
    EXPECT_EQ(history::dateText(0), "1 January 1970");
    // Days are counted from 1 January 1970, and a negative count must step back into the year
    // before.
    EXPECT_EQ(history::dateText(-1), "31 December 1969");
    // This and the next line are both 59 days after a 1 January. In 2026 that is 1 March, in the
    // leap year 2024 it is 29 February.
    EXPECT_EQ(history::dateText(20513), "1 March 2026");
    EXPECT_EQ(history::dateText(19782), "29 February 2024");
    EXPECT_EQ(history::durationText(59 * 60), "less than an hour");
    // Durations are put in days and hours, and a part that is zero is left out, as 48 hours gives
    // "2 days" with no hours.
    EXPECT_EQ(history::durationText(25 * H), "1 day 1 hour");
    EXPECT_EQ(history::durationText(48 * H), "2 days");
    const auto words = history::inHisWords(history::RecordFigures{});
    // A record with no days in office gets a single sentence and none of the others.
    ASSERT_EQ(words.size(), 1u);
}

} // namespace
} // namespace pm::test

namespace pm::test {
namespace {

// What he says of a record, case by case: the sentence that differs, and the
// row of the tab where there is one.
TEST(HistoryFigures, HisWordsAreRightInEveryCase)
{
    using history::RecordFigures;
    // Starts each case from one day in office, because a record with none yields only one sentence
    // and the sentences looked for would be missing. The change then sets just the figures the
    // case is about.
    auto with = [](auto change) {
        RecordFigures f;
        f.daysInOffice = 1;
        change(f);
        return f;
    };
    const struct {
        const char* what;
        RecordFigures figures;
        const char* said;     // a sentence he says
        const char* notSaid;  // a sentence, or the start of one, he must not say
    } cases[] = {
        {"never above 50", with([](RecordFigures&) {}), "I was never above 50 %. Polls are for the little people.",
         "My longest spell"},
        {"above 50 briefly", with([](RecordFigures& f) { f.everAbove50 = true; }),
         "My longest spell above 50 % lasted less than an hour.", "I was never above 50 %"},
        {"one idea, adopted", with([](RecordFigures& f) { f.ideasSubmitted = f.ideasAdopted = 1; }),
         "Of your 1 forum idea I made 1 my own. You’re welcome.", "You`re"},
        {"three ideas, none adopted", with([](RecordFigures& f) { f.ideasSubmitted = 3; }),
         "Of your 3 forum ideas I made none my own.", "Of your 3 forum ideas I made 0"},
        {"nothing judged", with([](RecordFigures&) {}), "Nobody has judged my policies yet.", "You backed"},
        {"judged one way", with([](RecordFigures& f) { f.judgedAgainst = 1; }),
         "You backed my policies not once and turned them down once.", "0 times"},
        {"died for good", with([](RecordFigures& f) { f.deaths = 1; }), "I died once and have not risen yet.",
         "rose again 0"},
        {"one MP", with([](RecordFigures& f) { f.mpsShot = 1; }), "1 MP was shot and 0 set free. Natural wastage.",
         "1 MPs"},
        {"one day", with([](RecordFigures& f) {
             f.daysSampled = 1;
             // With one day sampled, best and worst are the same day, and there is nothing to
             // contrast.
             f.bestDay = f.worstDay = history::DayFigure{20805, 43};
         }),
         "I have served the nation for 1 day.", "My finest hour"},
        {"two days alike", with([](RecordFigures& f) {
             f.daysSampled = 2;
             // Two days were sampled here but best and worst still coincide, so the count of days
             // alone does not decide whether the sentence is said.
             f.bestDay = f.worstDay = history::DayFigure{20805, 43};
         }),
         "I have served the nation for 1 day.", "My finest hour"},
        {"two days", with([](RecordFigures& f) {
             f.daysSampled = 2;
             // Day 20805 is 18 December 2026. Best and worst now differ, so both are named, each
             // with its own approval.
             f.bestDay = history::DayFigure{20805, 61};
             f.worstDay = history::DayFigure{20806, 43};
         }),
         "My finest hour was 18 December 2026 (61 %); 19 December 2026 (43 %) never happened.", "My finest hour was 19"},
    };
    for (const auto& c : cases) {
        const auto words = history::inHisWords(c.figures);
        // The wanted sentence must match a whole entry, while the unwanted one is searched for
        // anywhere in the joined text, so a fragment such as "0 times" is enough to catch it.
        std::string all;
        for (const auto& w : words)
            all += w + "\n";
        EXPECT_NE(std::find(words.begin(), words.end(), std::string(c.said)), words.end()) << c.what << "\n" << all;
        EXPECT_EQ(all.find(c.notSaid), std::string::npos) << c.what << "\n" << all;
        EXPECT_EQ(all.find('`'), std::string::npos) << c.what;
        std::map<std::string, std::string> rows;
        for (const auto& [what, value] : history::recordRows(c.figures))
            rows[what] = value;
        // The two rows come together or not at all: a lone one makes the sum 1, which matches
        // neither 2 nor 0.
        EXPECT_EQ(rows.count("Best day") + rows.count("Worst day"), history::hasBestAndWorst(c.figures) ? 2u : 0u)
            << c.what;
        // The flag is needed beside the length of the spell, since a spell of 0 seconds can also
        // mean he was above 50 for less than an hour.
        if (!c.figures.everAbove50) {
            // Indexing the map makes an empty entry when the row is missing, so a missing row
            // fails the comparison instead of going unnoticed.
            EXPECT_EQ(rows["Longest spell above 50 %"], "never above 50 %") << c.what;
        }
    }
}

} // namespace
} // namespace pm::test
