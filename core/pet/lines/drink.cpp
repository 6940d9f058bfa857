// Drink: sobering up, drunken talk (slurred: words run together with hyphens),
// the maudlin and the fond drunk, the binge of an unpopular pet, passing out.
#include "pet/Lines.h"

namespace pm::lines {

// Line 9 goes with the pet lying down.
const std::array<Line, 10> soberingLines = {
    "Pimbo is beginning to sober up",
    "Did I do anything silly?",
    "My head is pounding",
    "Never again.  I mean it this time",
    "Who let me make a speech in that state?",
    "Could somebody get me a black coffee?",
    "Please tell me the cameras weren`t rolling",
    "Did I really sign a treaty last night?",
    "Pimbo is feeling rather fragile",
    "If I can just lie down, I`ll be able to sleep it off",
};

// The slur is spelled out in the text: hyphens join the words, and "sh" replaces "s" in places, as
// in "Drinksh-all-round-on-the taxpayer!". Some lines keep a blank, so text broken at blanks can
// split "Who-moved-the floor?" only before its last word.
const std::array<Line, 17> drunkLines = {
    "I`m-a-bit-tipsy!",
    "Show-me-the way-to-go-home...",
    "Is-the-bar still-open?",
    "Another-one-for-the road!",
    "Hic!-Hic!",
    "I`m-not-drunk, I`m-governing!",
    "Who-moved-the floor?",
    "Let`s-invade-somewhere!",
    "Drinksh-all-round-on-the taxpayer!",
    "I-can-see two-Chancellors",
    "One-more-little drinky-poo",
    "Shing-along-with-Pimbo!",
    "Whersh-my-car-keys?",
    "Thish-ish-excellent policy!",
    "The-room-is-shpinning...",
    "Let`s-nationalise the-brewery!",
    "I-could-run-the-country with-my-eyes-shut!",
};

// Written in the same joined-up slur as drunkLines. An 18th entry would not compile, but one too
// few would pass silently and leave the last element without text, so change the 17 together with
// the list.
const std::array<Line, 17> maudlinLines = {
    "nobody-loves-me!",
    "Boo-hoo!",
    "The-world-is-a horrible-place",
    "Why-does-everybody hate-me?",
    "I-only-wanted-to-be liked...",
    "I-used-to-be-popular, you-know",
    "My-own-party-hates-me",
    "Even-my-dog-wants a-recount",
    "Shniff... shniff...",
    "What`s-the-point of-it-all?",
    "I-shhould-have-been a-dentisht",
    "They`ll-be-shorry when-I`m-gone",
    "Nobody-reads-my manifeshto",
    "Pour-me-another, I`m-finished-anyway",
    "The-polls-are-out to-get-me",
    "I-gave-them-everything!",
    "My-mum-never-voted-for-me either",
};

// Five entries shorter than the two tables above. An index has to come from this table's own size:
// 12 to 16 are valid there but past the end here, and operator[] does not check.
const std::array<Line, 12> fondLines = {
    "It`s-a-wonderful-world!",
    "Yey-hey!",
    "I-am-the-greatest!",
    "I-love-you-all!",
    "You`re-my-besht-friend, you-are!",
    "Everybody-loves-Pimbo!",
    "Group-hug!",
    "Drinksh-for-all-my lovely-voters!",
    "What-a-lovely-country!",
    "I`m-the-king-of-the world!",
    "Thish-is-the-besht day-ever!",
    "Three-cheersh-for me!",
};

// Plain blanks and no slur: the pet talks about drinking here but does not yet sound drunk. Keep
// hyphen-joined lines out of this table.
const std::array<Line, 15> bingeLines = {
    "I drink to forget",
    "You`re driving me to drink",
    "Nothing wrong with a little drink to forget your troubles",
    "Bring me the whisky",
    "Pour me a large one, and keep them coming",
    "If nobody loves me, at least the bottle does",
    "Just one more for the road to ruin",
    "Opinion polls?  Pass the gin",
    "A stiff drink is the only friend a Prime Minister has",
    "Open the Downing Street cellar",
    "It`s medicinal",
    "Cheers!  Not that there`s anything to cheer about",
    "Who needs voters when you`ve got vodka?",
    "Make it a double.  No, a treble",
    "I`m only drinking to steady my nerves",
};

// The joined words return. Entry 1 is the sound of the fall rather than speech, so the entries are
// not steps to be shown in order.
const std::array<Line, 5> passingOutLines = {
    "I-think-I`m-going-to-pass-out!",
    "Thud!",
    "Time-for-a-lie-down",
    "Everything`sh-going black...",
    "Wake-me-up-for the-next-election...",
};

} // namespace pm::lines
