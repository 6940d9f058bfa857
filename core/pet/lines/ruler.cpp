// The self-made ruler's slogans and deaths, the pet's musings and laments, and
// the notices of a pet that has lost the public.
#include "pet/Lines.h"

namespace pm::lines {

// Unlike rulerGreetings, whose entry 0 is blank, this table has text in every entry, so index 0
// shows a slogan too.
const std::array<Line, 6> slogans = {
    "Democracy is the creed of cowards",
    "Eat Pimbo, Drink Pimbo, Sleep Pimbo",
    "dissent will not be tolerated",
    "Pimbo Ploxby is the nation, and the nation is Pimbo Ploxby",
    "Questions are the enemy of progress",
    "Love your leader.  He is watching",
};

// The causes here are gout, excess and miracles. Hunger and lost support are left to
// starvationNotices and endingNotices, so the table chosen tells the player why the pet died.
const std::array<Line, 7> rulerDeathNotices = {
    "Our beloved leader has died of gout",
    "PIMBO PLOXBY`S HEAD HAS EXPLODED",
    "Too much love will kill you",
    "Pimbo Ploxby has drowned while trying to order back the sea",
    "The Prime Minister of all our hearts died peacefully on his throne",
    "Pimbo Ploxby has ascended to take his place at the right hand of God",
    "Pimbo Ploxby`s spirit has returned to his own planet",
};

// General maxims that report no event. There are five against the six laments, so index 5 is valid
// there and past the end here.
const std::array<Line, 5> musings = {
    "Why change the world when you can simply change people`s perception of it?",
    "I just want to be the Prime minister of people`s hearts",
    "Whenever I grow confused, I ask God to guide me",
    "A promise is only a promise until the election is won",
    "If in doubt, set up a task force",
};

// The downcast counterpart of musings: failure, hard times and lost favour.
const std::array<Line, 6> laments = {
    "Why can`t I do anything right?",
    "Why can`t we all just get along?",
    "These are difficult times",
    "I gave them everything and they still want more",
    "Does nobody remember the landslide?",
    "Maybe I should have been a rock star instead",
};

// Several voices share this table: entries 0 to 3, 5 and 8 are the pet's own words, entry 4 is a
// plain report, and 6, 7, 9 and 10 are announcements in capitals. Only the wording tells them
// apart. Entry 6 is the longest, so it is the one to try when the space for text changes.
const std::array<Line, 11> endingNotices = {
    "I hereby tender my resignation as Prime Minister and leader of the Labour Party",
    "I can`t go on without the support of the public!",
    "I regret that I am unable to continue serving the nation I love",
    "Without the support of my people, I am nothing",
    "Pimbo Ploxby has killed himself",
    "If I cannot serve my country, I do not want to live",
    "OWING TO A LACK OF POPULAR SUPPORT, PIMBO PLOXBY`S SPIN DOCTOR HAS REMOVED HIM FROM GOVERNMENT",
    "COUP ALERT!!  THE DEPUTY PRIME MINISTER HAS DEPOSED AND MURDERED THE PRIME MINISTER",
    "I resign",
    "THE PRIME MINISTER HAS BEEN ASSASSINATED",
    "PIMBO PLOXBY LIVED FOR PUBLIC ADORATION.  WITHOUT IT HE HAS WITHERED AND DIED",
};

} // namespace pm::lines
