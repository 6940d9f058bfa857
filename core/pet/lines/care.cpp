// What the pet says when it is fed or given a drink. The Food button draws from
// foodBasic, meals and foodDrinks; the Alcohol button from alcoholBasic,
// alcoholDrinks and alcoholDrunk. Entries left empty are decided by the
// handler at the moment of serving (the popularity for meal 7, the hour for
// drink 8).
#include "pet/Lines.h"

namespace pm::lines {

// --- Food button ----------------------------------------------------------------

const std::array<Line, 9> foodBasic = {
    "Thanks",
    "I needed that",
    "Gulp!",
    "Yum yum!",
    "Munch munch munch",
    "Mmm, tasty",
    "Delicious - my compliments to the civil service",
    "Burp! Pardon me",
    "Lovely - that`s a manifesto promise kept",
};

const std::array<Line, 16> meals = {
    "I like a good Pizza",
    "Roast beef - the best of British!",
    "Fish and chips! A meal for the many, not the few",
    "Shepherd`s pie - a traditional Labour dish, modernised",
    "Ah, a prawn cocktail - the taste of Middle England",
    "Beans on toast? Is this the new prudence?",
    "Chicken tikka masala - our true national dish",
    "",  // bread and water or cake, by popularity
    "Bangers and mash - a working meal for a working Prime Minister",
    "Tofu? Which focus group came up with that?",
    "Sushi - good for trade relations",
    "A full English breakfast - none of that continental nonsense",
    "Jellied eels! Just the thing for the East End vote",
    "Haggis - must keep the Scots happy",
    "Spaghetti bolognese - a dish with real European credentials",
    "Lobster thermidor - well, I am the Prime Minister",
};

const Line mealBreadAndWater = "bread and water?- well I suppose that says it all!";
const Line mealCake = "Let me eat cake!";

// One line per drink; the handler raises drunkenness by the drink's entry.
const std::array<Line, 16> foodDrinks = {
    "A pint of bitter - just like the common man",
    "A nice cup of tea - the British way",
    "Tea! The drink that built an empire",
    "Coffee - strong enough to keep me awake through Question Time",
    "A pint of vodka? Well, if you insist!",
    "A glass of red wine - how very Islington",
    "Hot lemon with no sugar - we must all tighten our belts",
    "Whisky! Ah, that warms the cockles",
    "",  // cocoa, by the hour
    "Ahh, that really hits the spot - what was in it?",
    "Spring water - privatised and bottled at great expense",
    "I gulped that one straight down!",
    "Tequila with a worm in it? Reminds me of the Cabinet",
    "Wine in a coffee mug - nobody at the press conference will know",
    "Raw eggs? I`m a Prime Minister, not a boxer!",
    "Camomile tea - very calming before Prime Minister`s Questions",
};

const Line cocoaAtBedtime = "I like a cup of coco before bed";
const Line cocoaTooEarly = "Coco? But it`s not my bedtime yet!";

// --- Alcohol button -------------------------------------------------------------

const std::array<Line, 9> alcoholBasic = {
    "Thanks",
    "Gulp!",
    "Down in one!",
    "Cheers!",
    "Bottoms up!",
    "Hic!",
    "Ahh, lovely",
    "Your good health!",
    "Here`s to New Britain!",
};

// Entries 1 and 4 are the two strongest: the handler adds one more to drunkenness.
const std::array<Line, 16> alcoholDrinks = {
    "A pint of best bitter, landlord!",
    "A pint of cream liqueur - the drink of the new middle classes",
    "Just a wee dram, captain!",
    "glug glug glug",
    "A pint of gin! Now that`s a policy I can support",
    "A fine claret - purely to support the wine trade",
    "Champagne! Socialism was never this bubbly",
    "A bottle of stout - good for the constituency",
    "",  // the nightcap, by the hour
    "Single malt - aged longer than the Opposition front bench",
    "A large brandy - purely medicinal, you understand",
    "Lager top, and make it snappy",
    "Real ale! I must be seen to support the small brewer",
    "Scrumpy - the true voice of rural England",
    "Sherry - strictly for visiting dignitaries",
    "A pint of mild for the heartlands!",
};

const Line nightcapAccepted = "Ah, a nightcap - just the thing after a long day of governing";
const Line nightcapRefused = "Not now - I can`t be seen drunk on the Nine O`Clock News!";

const std::array<Line, 10> alcoholDrunk = {
    "My, but this is a potent brew!",
    "Am I seeing double, or do I really have that big a majority?",
    "I`ll stop after this one",
    "Who moved the dispatch box?",
    "I love you all... even the backbenchers",
    "The room is spinning - is this a reshuffle?",
    "Hic! Ish everybody drunk apart from me?",
    "I`m not drunk - I`m tired and emotional",
    "How many fingers is the Honourable Member holding up?",
    "Another round for the whole Cabinet - on the taxpayer!",
};

} // namespace pm::lines
