// What the pet says when it is punched or shot at, when it is near death, when
// it turns its policy round, when it has grown immune, and when it cowers from
// the mouse.
#include "pet/Lines.h"

namespace pm::lines {

const std::array<Line, 19> painLines = {
    "Ouch!",
    "That hurt!",
    "Wait! I have diplomatic immunity!",
    "Ow! Ow! Ow!",
    "You`ll be hearing from my solicitors!",
    "Aargh!",
    "Stop it, that`s not very democratic!",
    "Ooh, my kidneys!",
    "Assaulting the Prime Minister is treason, you know!",
    "Help! Police!",
    "I`ll have that raised in the House!",
    "Not the face! I have a photo-call later!",
    "Ow! Is this a leadership challenge?",
    "Mind the hair!",
    "That`s assault and battery!",
    "Yowch!",
    "Please - I`ll raise your child benefit!",
    "Ooof!",
    "I`ll set up a public inquiry into this!",
};

// One line per roll: 1 to 3 only near death, 4 to 9 when badly hurt.
const std::array<Line, 9> lastWords = {
    "Our father, Who art in heaven...",
    "Forgive me, for I have sinned - especially on the campaign trail",
    "I see a bright light... and a choir of civil servants",
    "Stop - you`ll kill me!",
    "Please stop! I can`t take much more!",
    "Help! Somebody call an ambulance!",
    "Murder! MURDER!",
    "Help! Is there a doctor in the House?",
    "Don`t kill me! I haven`t served my second term yet!",
};

// Entry 0 names the area of the statement on display.
const std::array<Framed, 10> uTurnLines = {
    Framed{"I`ve had a radical change of mind on the subject of ", " policy", true},
    complete("A radical new policy has been adopted"),
    complete("Watch this space for new improved policies!"),
    complete("On reflection, the opposite of what I said is now government policy"),
    complete("The government has listened, and the government has changed its mind"),
    complete("Our policies have been fully reversed, for your convenience"),
    complete("This is not a U-turn - it is a forward-looking realignment"),
    complete("I never said that, and if I did, I now say the opposite"),
    complete("Policy review complete: everything is now the other way round"),
    complete("The focus groups have spoken - new direction announced!"),
};

const std::array<Line, 15> immuneLines = {
    "You can no longer hurt me",
    "My power is absolute!",
    "PIMBO PLOXBY REFUSES TO ACKNOWLEDGE YOU",
    "Ha! Your puny weapons are useless against me",
    "I am above the law now",
    "Guards! Remove this peasant",
    "Go on, hit me - pain has been privatised",
    "Your protest has been noted and ignored",
    "Nothing can touch me now",
    "I am untouchable!",
    "Ha ha ha! Is that the best you can do?",
    "I answer to no one",
    "Resistance is unconstitutional",
    "Your attacks have been declared illegal",
    "Bow before your Prime Minister!",
};

const std::array<Line, 10> coweringLines = {
    "",  // never drawn
    "Leave me alone!",
    "I only want to be friends",
    "Please be nice to me",
    "Don`t hurt me, I`ll do anything",
    "Go away! I`m a very frightened Prime Minister",
    "Please, no more - I`ll resign if you like",
    "I`m sorry, I`m sorry!",
    "Can`t we talk about this like grown-ups?",
    "Mummy!",
};

} // namespace pm::lines
