// Hunger and health: the notices of a starved pet, its complaints, worries
// and pleas for food, and the warnings when it eats (or drinks) too much.
#include "pet/Lines.h"

namespace pm::lines {

// Told about the pet rather than by it, since it is dead by now. Entry 2 speaks to the player
// about the next pet.
const std::array<Line, 5> starvationNotices = {
    "You have allowed Pimbo to starve",
    "Pimbo Ploxby has starved to death",
    "Please do not neglect your next Pimbo Ploxby",
    "Pimbo Ploxby needs regular food",
    "Pimbo has died",
};

// The mildest of three hunger tables; healthWorries and pleas grow more desperate, so a new line
// belongs where its tone fits.
const std::array<Line, 10> complaints = {
    "Hey!  I`m hungry",
    "Got any food up there?",
    "What`s for dinner?",
    "My stomach is rumbling louder than the back benches",
    "Isn`t it time for lunch?",
    "A Prime Minister cannot govern on an empty stomach",
    "Any chance of a sandwich?",
    "I could murder a bacon butty",
    "Feed me and I`ll lower taxes.  Probably",
    "The canteen at Number Ten seems to be closed",
};

// The talk moves from appetite to illness and weakness. The three hunger tables hold 10, 7 and 5
// lines, so an index rolled for one does not fit the next.
const std::array<Line, 7> healthWorries = {
    "Lack of food is beginning to affect my health",
    "Please feed me.  I`m getting ill",
    "Please don`t let me starve.",
    "I feel faint.  Is it the hunger or the opinion polls?",
    "I`m wasting away here",
    "My doctor says I`m seriously undernourished",
    "I`m too weak to face Prime Minister`s Questions",
};

// The pet is still alive in all five. Entry 1 is told about it; the others are its own words.
const std::array<Line, 5> pleas = {
    "if I don`t get some food soon, I`m going to die of starvation!",
    "Pimbo Ploxby is close to death",
    "Feed me.  For God`s sake!",
    "I can see a bright light... is that the House of Lords?",
    "Please!  Just a crust!  I`ll give you a peerage!",
};

// Entries 0 and 1 have a fixed place because the drunk wording replaces them by number: a line
// inserted in front would change which warnings are swapped. Entries 2 to 5 must suit a sober and
// a drunk pet alike.
const std::array<Line, 6> overeatingWarnings = {
    "WARNING: PIMBO MAY BE EATING TO EXCESS!!",
    "Pimbo is seeking to hide from his unpopularity by eating too much",
    "Pimbo is becoming chronically overweight",
    "Pimbo`s liver is on the point of packing in",
    "All this eating and drinking is doing Pimbo no good at all",
    "Pimbo needs to stop overindulging",
};

// A drunk pet gets these instead of warnings 0 and 1.
const std::array<Line, 2> overeatingDrunkWarnings = {
    "Pimbo is in danger of drinking himself to death",
    "Pimbo`s drinking has become a threat to his health",
};

} // namespace pm::lines
