// The pet's thoughts while it sits and thinks: a framing followed directly by
// a topic, or the one framing that needs no topic.
#include "pet/Lines.h"

namespace pm::lines {

const std::array<Line, 27> thoughtTopics = {
    "his two times table",
    "a huge chocolate cake",
    "how gullible the voters are",
    "the next opinion poll",
    "his place in history",
    "a knighthood for his hairdresser",
    "privatising the weather",
    "what the papers will say tomorrow",
    "the size of his majority",
    "a third term in office",
    "the Chancellor`s little black book",
    "his spin doctor`s latest wheeze",
    "which backbenchers to promote",
    "the price of a pint of milk",
    "abolishing Wednesdays",
    "his statue in Trafalgar Square",
    "the European single currency",
    "a photo opportunity with a baby",
    "a new logo for the party",
    "the nuclear button",
    "his expenses",
    "the meaning of socialism",
    "the Royal Family",
    "his favourite football team",
    "bombing somewhere small",
    "the rebels on the back benches",
    "what to wear at the summit",
};

// Entries 0 to 15 end in a blank so the topic follows directly; entry 16 is
// a whole sentence and takes no topic.
const std::array<Line, 17> thoughtFramings = {
    "Pimbo wonders about ",
    "Pimbo is fantasising about ",
    "Pimbo is daydreaming about ",
    "Pimbo is scheming about ",
    "Pimbo is worrying about ",
    "Pimbo is meditating on ",
    "Pimbo is deep in thought about ",
    "Pimbo can`t stop thinking about ",
    "Pimbo is brooding over ",
    "Pimbo is quietly obsessing over ",
    "Pimbo is having second thoughts about ",
    "Pimbo is trying to remember ",
    "Pimbo is pondering ",
    "Try as he might, Pimbo can`t understand ",
    "Pimbo is composing a sound bite about ",
    "Pimbo is secretly plotting a U-turn on ",
    "Pimbo`s mind is at peace.",
};

} // namespace pm::lines
