// The record of his time in office, from the samples and events: the figures
// the tracker's "Record" tab shows, and how he puts them himself.
#pragma once

#include "history/Record.h"

#include <utility>

namespace pm::history {

struct CivilDate {
    int year = 1970;
    unsigned month = 1, day = 1;
};
// The calendar date of a local day counted from 1970-01-01.
CivilDate civilDate(int64_t localDay);
std::string dateText(int64_t localDay);  // "3 March 2026"

struct DayFigure {
    int64_t localDay = 0;
    double approval = 0;  // the day's mean of the P readout, in per cent
};

struct RecordFigures {
    int64_t daysInOffice = 0;  // days on which he was up, by the user's calendar
    int64_t judgedFor = 0;     // votes for and treats while a statement was on display
    int64_t judgedAgainst = 0;
    int64_t ideasSubmitted = 0;
    int64_t ideasAdopted = 0;  // different forum ideas he made his own
    int64_t sponsorDeals = 0;
    int64_t jobs = 0;
    int64_t speeches = 0;
    int64_t deaths = 0;
    int64_t resurrections = 0;
    int64_t mpsShot = 0;
    int64_t mpsFreed = 0;
    bool ruled = false;
    bool everAbove50 = false;         // whether any sample had approval above 50 %
    int64_t longestSpellAbove50 = 0;  // seconds of approval above 50 % in one go
    int64_t daysSampled = 0;          // days with samples, which best and worst are of
    std::optional<DayFigure> bestDay;
    std::optional<DayFigure> worstDay;
};

// samples in time order.
RecordFigures figuresOf(const std::vector<Sample>& samples, const std::vector<Event>& events);

// "2 days 5 hours", "3 hours", "less than an hour".
std::string durationText(int64_t seconds);
// Whether the record has a best and a worst day to tell: two days or more,
// and not the same one.
bool hasBestAndWorst(const RecordFigures& figures);
// The figures as rows of the tab: what, and how many.
std::vector<std::pair<std::string, std::string>> recordRows(const RecordFigures& figures);
// The record in his own words, a sentence a line.
std::vector<std::string> inHisWords(const RecordFigures& figures);

} // namespace pm::history
