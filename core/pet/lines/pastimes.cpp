// The pet's own pastimes: what it reads and what it says about it, its sleep
// and dreams, and the trips it takes and comes back from.
#include "pet/Lines.h"

namespace pm::lines {

// These are phrases, not sentences: each brings its own article or "his" and has no closing stop,
// because readingRemarks supplies the rest. Entry 27 in remark 11 gives "Pimbo devours the trade
// figures with mounting excitement". Singular and plural can mix, since no remark makes the phrase
// the subject of a verb.
const std::array<Line, 34> readingMatter = {
    "a damning report on the environment",
    "a white paper on homelessness",
    "an economic forecast",
    "the morning papers",
    "a leaked cabinet memo",
    "the latest opinion poll",
    "a dossier on the opposition",
    "his own autobiography",
    "a glowing profile of himself in a Sunday supplement",
    "a green paper on transport",
    "the Treasury`s spending plans",
    "a report on hospital waiting lists",
    "a confidential briefing from MI5",
    "a tabloid expose of a cabinet minister",
    "a focus group report",
    "the party manifesto",
    "a comic book",
    "a letter from a pensioner",
    "the small print of a European treaty",
    "a teenage magazine",
    "a report on school league tables",
    "his spin doctor`s briefing notes",
    "a petition against the new bypass",
    "the minutes of the last cabinet meeting",
    "a pamphlet on the Third Way",
    "a review of defence spending",
    "a cookbook for busy leaders",
    "the trade figures",
    "a satirical magazine",
    "the crime statistics",
    "the honours list",
    "a threatening letter from the unions",
    "a love letter from an admirer",
    "a report on the state of the railways",
};

// Openings take the reading matter straight after their closing blank; 11 and
// 13 wrap it.
const std::array<Framed, 17> readingRemarks = {{
    {"Pimbo is flicking through "},
    {"Pimbo is studying "},
    {"Pimbo is skimming "},
    {"Pimbo is reading "},
    {"Pimbo is pretending to read "},
    {"Pimbo is frowning at "},
    {"Pimbo is spilling tea on "},
    {"Pimbo is underlining the best bits of "},
    {"Pimbo is poring over "},
    {"Pimbo has fallen asleep over "},
    {"Pimbo is colouring in "},
    {"Pimbo devours ", " with mounting excitement"},
    {"Pimbo is tearing the pages out of "},
    {"Pimbo reads ", " with concern"},
    {"Pimbo is looking at the pictures in "},
    {"Pimbo is hurriedly shredding "},
    {"Pimbo is sniggering at "},
}};

// Complete lines that take no phrase, so they carry no closing blank. Speech, snores and a hush
// from somebody else (entry 11) share the table. What the pet dreams of is kept apart, in
// dreamSubjects and dreamOpenings.
const std::array<Line, 16> sleepLines = {
    "Time for a lie down",
    "Just taking 40 winks",
    "Zzzzz...",
    "Wake me if there`s a war",
    "Do not disturb.  The nation sleeps with me",
    "Goodnight, Britain",
    "I`ll deal with it in the morning",
    "Just resting my eyes",
    "Leave the red boxes outside the door",
    "Zzz... no comment... zzz",
    "A power nap.  All great leaders take them",
    "Shhh!  The Prime Minister is sleeping",
    "Snore...",
    "Tell the Cabinet I`m in a meeting",
    "Sweet dreams, taxpayers",
    "Night night",
};

// Each subject completes one of the dreamOpenings, so it starts without a blank and ends without a
// stop. Nothing in the tables ties a subject to a mood: entry 3 can follow opening 1 as "Pimbo is
// having a nightmare about a landslide victory". A new subject therefore has to read well after
// sweet dreams and nightmares alike.
const std::array<Line, 15> dreamSubjects = {
    "New Britain",
    "a cabinet reshuffle",
    "Fields of buttercups",
    "a landslide victory",
    "a hundred per cent approval rating",
    "his own face on the banknotes",
    "empty opposition benches",
    "a giant talking ballot box",
    "sheep in red rosettes",
    "losing his deposit",
    "a summit on a desert island",
    "a press conference that never ends",
    "Europe",
    "being chased by tabloid photographers",
    "his old school report",
};

// The closing blank is part of the text and the only gap before the subject; without it "about"
// and "Europe" would run together as "aboutEurope". These are plain Lines, not Framed, so there is
// no place for a tail and the sentence ends with the subject.
const std::array<Line, 4> dreamOpenings = {
    "Pimbo is dreaming about ",
    "Pimbo is having a nightmare about ",
    "Pimbo`s dreams are filled with thoughts of ",
    "Pimbo is having sweet dreams about ",
};

const std::array<Line, 21> destinations = {
    "his local church",
    "New Britain",
    "the British media",
    "the American President",
    "the European Commission",
    "the Chancellor",
    "his spin doctor",
    "the trade unions",
    "the House of Lords",
    "a focus group in Basildon",
    "his constituency",
    "the Treasury",
    "his friends in the City",
    "a marginal seat",
    "the Palace",
    "the party faithful",
    "a primary school",
    "his bank manager",
    "the Chief of the Defence Staff",
    "the leader of the opposition",
    "a summit in Brussels",
};

// The destination is the phrase: 0 to 3 stand alone, the others name it.
const std::array<Framed, 13> departureLines = {{
    complete("Pimbo has an urgent meeting"),
    complete("Must dash - affairs of state!"),
    complete("Pimbo is off to shake some hands"),
    complete("Back in a minute.  Don`t touch anything"),
    {"Pimbo is going to visit "},
    {"Pimbo is popping over to see "},
    {"Pimbo has been summoned by "},
    {"Pimbo is off to charm "},
    {"Pimbo is paying a flying visit to "},
    {"Pimbo is sneaking off to see "},
    {"Pimbo can`t stay - ", " needs him"},
    {"Pimbo is hurrying off to make peace with "},
    {"Pimbo is rushing to meet ", " before the press finds out"},
}};

// The phrase is the destination of the trip just ended.
const std::array<Framed, 12> returnLines = {{
    complete("Hello, I`m back!"),
    complete("Pleased to see me again?"),
    {"Pimbo has just got back from seeing "},
    complete("Did anything happen while I was away?"),
    complete("That went well.  I think"),
    {"Pimbo`s date with ", " was deeply unsatisfying"},
    {"", " has been thoroughly charmed"},
    {"Pimbo had a lovely time with ", ", apart from the shouting"},
    {"Pimbo promised ", " everything they asked for"},
    {"Pimbo is no longer on speaking terms with ", ", apparently"},
    {"Pimbo was photographed with ", ", looking statesmanlike"},
    {"", " will not be a problem any more"},
}};

} // namespace pm::lines
