// The pet's line pools. Content is data: each pool is one table in a file of
// its topic under lines/, numbered from 0 as the handlers draw them
// (pick := Random(size); line pick). Quoted fixed lines stand exactly as the
// program has always said them, apostrophes as the grave accent.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace pm::lines {

using Line = std::string_view;

// A line composed around a phrase: head + phrase + tail. A complete line has
// withPhrase false and is head alone.
struct Framed {
    Line head;
    Line tail = {};
    bool withPhrase = true;
};
inline constexpr Framed complete(Line text) { return Framed{text, {}, false}; }

// head + phrase + tail, cut to the 255-character text limit after each join.
std::string compose(const Framed& frame, std::string_view phrase);

// --- Greeting at start-up ------------------------------------------------------
extern const std::array<Line, 12> welcome;
extern const std::array<Line, 15> rulerGreetings;  // entry 0 is the empty line
extern const Line declarationOfLove;
extern const std::array<Line, 3> compliments;
extern const std::array<Line, 3> conciliatory;

// --- Thoughts of the message tick ---------------------------------------------
extern const std::array<Line, 27> thoughtTopics;
extern const std::array<Line, 17> thoughtFramings;  // 0-15 end in a blank; 16 is a whole sentence

// --- Hunger and health --------------------------------------------------------
extern const std::array<Line, 5> starvationNotices;
extern const std::array<Line, 10> complaints;
extern const std::array<Line, 7> healthWorries;
extern const std::array<Line, 5> pleas;
extern const std::array<Line, 6> overeatingWarnings;
extern const std::array<Line, 2> overeatingDrunkWarnings;  // replace warnings 0 and 1 when drunk

// --- Reading, sleep, dreams and trips ------------------------------------------
extern const std::array<Line, 34> readingMatter;
extern const std::array<Framed, 17> readingRemarks;
extern const std::array<Line, 16> sleepLines;
extern const std::array<Line, 15> dreamSubjects;
extern const std::array<Line, 4> dreamOpenings;
extern const std::array<Line, 21> destinations;
extern const std::array<Framed, 13> departureLines;
extern const std::array<Framed, 12> returnLines;

// --- Drink --------------------------------------------------------------------
extern const std::array<Line, 10> soberingLines;
extern const std::array<Line, 17> drunkLines;
extern const std::array<Line, 17> maudlinLines;
extern const std::array<Line, 12> fondLines;
extern const std::array<Line, 15> bingeLines;
extern const std::array<Line, 5> passingOutLines;

// --- Football -----------------------------------------------------------------
extern const std::array<Line, 18> footballRemarks;

// --- The ruler, musings, laments and endings ------------------------------------
extern const std::array<Line, 6> slogans;
extern const std::array<Line, 7> rulerDeathNotices;
extern const std::array<Line, 5> musings;
extern const std::array<Line, 6> laments;
extern const std::array<Line, 11> endingNotices;

// --- Food button ----------------------------------------------------------------
extern const std::array<Line, 9> foodBasic;
extern const std::array<Line, 16> meals;        // entry 7 depends on popularity: see mealCake*
extern const Line mealBreadAndWater;             // entry 7 while popular < -10
extern const Line mealCake;                      // entry 7 while popular > -10
extern const std::array<Line, 16> foodDrinks;   // entry 8 depends on the hour: see cocoa*
extern const Line cocoaAtBedtime;                // entry 8 from hour 22
extern const Line cocoaTooEarly;                 // entry 8 up to hour 20

// --- Alcohol button -------------------------------------------------------------
extern const std::array<Line, 9> alcoholBasic;
extern const std::array<Line, 16> alcoholDrinks;  // 1 and 4 the strongest; 8 depends on the hour
extern const Line nightcapAccepted;                // entry 8 from hour 22
extern const Line nightcapRefused;                 // entry 8 up to hour 20
extern const std::array<Line, 10> alcoholDrunk;

// --- Punishment and the mouse ----------------------------------------------------
extern const std::array<Line, 19> painLines;
extern const std::array<Line, 9> lastWords;        // rolls 1 to 9 in order (entries 0 to 8)
extern const std::array<Framed, 10> uTurnLines;    // entry 0 is composed with the area name
extern const std::array<Line, 15> immuneLines;
extern const std::array<Line, 10> coweringLines;   // entries 1 to 9; entry 0 is never used

// --- Voting ---------------------------------------------------------------------
extern const std::array<Line, 10> repeatVoteLines;
extern const std::array<Line, 15> dismissalLines;  // entry 0 is the empty line

// --- Forum, jobs and sponsors ------------------------------------------------------
extern const std::array<Line, 18> forumReplies;    // entry 2 is never used: that draw says nothing
extern const std::array<Framed, 14> jobFramings;   // prefix: head; suffix: tail

struct SponsorEffect {
    int environment = 0, defence = 0, social = 0, drunkenness = 0, economic = 0, europe = 0;
};
struct Sponsor {
    Line name;
    std::span<const Line> headlines;
    SponsorEffect effect;
};
extern const std::array<Sponsor, 36> sponsors;

} // namespace pm::lines
