// The sponsors of the Sponsor dialog, in list order, each with the headlines
// the pet may announce when it is accepted and what the deal does to the pet.
// Names stand exactly as the list has always shown them.
#include "pet/Lines.h"

namespace pm::lines {

namespace {

// Each pool needs at least one headline, because sponsorHeadline reads entry 0 when it makes no
// draw. A pool may grow or shrink without other changes, as its size is taken from the array when
// the deal is made.
constexpr Line sainsburys[] = {
    "Green belt to be rezoned for out-of-town superstores",
    "Pimbo Ploxby opens a supermarket in the House of Commons tea room",
};
constexpr Line nike[] = {
    "School sports days to be renamed Swoosh Days",
    "Pimbo Ploxby to wear trainers at the dispatch box",
    "Union Jack to get a tick-shaped makeover",
};
// The deal tied to this pool is the only one that raises a number: drunkenness goes up by 6 each
// time, whichever headline is drawn.
constexpr Line guinness[] = {
    "Pimbo declares a pint of stout part of a balanced breakfast",
    "Ministers to drink a pint with every meal, for the iron",
    "Licensing hours abolished - Pimbo buys the first round",
};
// The economic effect of -5 shows how the leaning thresholds bite: from 0 one deal gives -5, still
// leaning 0, and a second gives -10, which is leaning -1.
constexpr Line ftse100[] = {
    "Corporation tax cut to zero",
    "Fat cat bonuses declared a national treasure",
};
constexpr Line conservatives[] = {
    "Pimbo Ploxby crosses the floor - nobody notices the difference",
    "New Labour and the Tories merge: policies unchanged",
};
// The largest pool: the draw is random(5), so picks 0 to 4 reach these lines in order.
constexpr Line microsoft[] = {
    "Parliament to run on Windows - expect frequent crashes",
    "Pimbo`s speeches now shipped with a licence agreement",
    "Government to be rebooted every Tuesday",
    "Democracy upgrade delayed until next year",
    "Your vote has performed an illegal operation and will be shut down",
};
constexpr Line newsInternational[] = {
    "Pimbo Ploxby`s press releases to appear on page three",
    "Government policy to be decided by tabloid phone-in",
};
constexpr Line pharmaceuticals[] = {
    "Pimbo Ploxby announces the war on drugs is over - drugs won",
    "Customs officers sent on long holidays in the sun",
};
// A single headline, yet sponsorHeadline still makes a draw for it, because it tests for list
// index 8. The pick can only be 0, but the draw moves the random sequence on.
constexpr Line glaxo[] = {
    "Nature reserves to be replaced with laboratories",
};
constexpr Line mafia[] = {
    "Protection money to replace council tax",
    "Pimbo Ploxby makes the Opposition an offer it can`t refuse",
};
// The name listed for this pool ends in a blank, so the history note reads "Wired : " before the
// headline.
constexpr Line wired[] = {
    "Cabinet meetings to be held in cyberspace",
    "Pimbo Ploxby gets his own home page - hit counter stands at three",
};
constexpr Line sky[] = {
    "Parliament to be shown on pay-per-view",
    "Satellite dishes made compulsory on listed buildings",
};
// With one headline the pick stays 0 and no random number is used. Adding a second would start a
// draw here and so shift the results of the draws that follow.
constexpr Line bbcWorldwide[] = {
    "Pimbo Ploxby to star in a costume drama about himself",
};
constexpr Line intel[] = {
    "Every Minister to be fitted with a faster chip",
    "Cabinet brains upgraded - results disappointing",
};
constexpr Line church[] = {
    "Pimbo Ploxby to be made a bishop in his spare time",
    "Sunday trading banned - Sunday praying compulsory",
};
constexpr Line mercedes[] = {
    "Ministerial cars to be twice as long",
};
constexpr Line rothmans[] = {
    "Smoking to be compulsory in hospitals",
    "Health warnings to read: Pimbo says smoking is good for you",
    "Motor racing declared a healthy sport",
};
constexpr Line group4[] = {
    "Police force to be privatised",
};
constexpr Line airtours[] = {
    "Pimbo Ploxby to govern from a package holiday in Majorca",
};
constexpr Line bt[] = {
    "Pimbo`s hotline now charged at the premium rate",
};
constexpr Line railtrack[] = {
    "All trains to be replaced by a bus service, permanently",
};
constexpr Line phillips[] = {
    "Every home to have a government-approved light bulb",
};
constexpr Line weightWatchers[] = {
    "Zero tolerance of cream",
};
constexpr Line barclays[] = {
    "Cash machines to charge for saying hello",
};
constexpr Line ibm[] = {
    "Civil service replaced by one large mainframe",
};
constexpr Line apple[] = {
    "Cabinet now available in five fruity colours",
};
// An environment effect of -6 passes the first threshold in one deal: from 0 the score becomes -6,
// and leaning gives -1, where -5 would still give 0.
constexpr Line bp[] = {
    "Wildlife reserves to be drilled for oil",
};
constexpr Line quikEMart[] = {
    "Thank you - come again",
};
constexpr Line monsanto[] = {
    "Pimbo Ploxby eats a genetically modified tomato and feels fine",
};
constexpr Line nasa[] = {
    "Pimbo Ploxby to be launched into orbit - nation celebrates",
};
constexpr Line grubley[] = {
    "Top-shelf magazines moved to the Cabinet Office",
};
constexpr Line harrods[] = {
    "Pimbo`s Cabinet now on sale in the food hall",
};
constexpr Line toys[] = {
    "Cabinet Ministers to be sold as action figures - batteries not included",
};
constexpr Line landmines[] = {
    "Peace declared unprofitable",
};
constexpr Line camelot[] = {
    "Income tax to be replaced by a weekly scratchcard",
};
constexpr Line pinewood[] = {
    "Pimbo Ploxby to send a body double to tricky debates",
};

} // namespace

// The position in this table is the sponsor's identity: the dialog's selected index is used here
// directly, so the two lists must keep the same order. Moving Glaxo Welcome from index 8 would
// also hand its extra draw to whichever entry took that place. Effects are named by member, and
// the names must follow the order in which the struct declares them; a member left out keeps its
// default. No entry names europe, though sponsorHeadline applies it like the rest. The array size
// is fixed at 36, and an entry left unfilled would have no headline to read.
const std::array<Sponsor, 36> sponsors = {{
    {"Sainsbury's", sainsburys, {.environment = -2, .social = -2}},
    {"Nike", nike, {}},
    {"Guinness", guinness, {.drunkenness = 6}},
    {"FTSE 100 Company", ftse100, {.economic = -5}},
    {"The Conservative Party", conservatives, {.social = -3, .economic = -3}},
    {"Microsoft", microsoft, {}},
    {"News International", newsInternational, {.social = -4}},
    {"Columbian Pharmacuticals inc", pharmaceuticals, {.social = -5}},
    {"Glaxo Welcome", glaxo, {.environment = -5}},
    {"The Mafia", mafia, {}},
    {"Wired ", wired, {}},
    {"Sky Television", sky, {.environment = -2}},
    {"BBC Worldwide", bbcWorldwide, {}},
    {"Intel", intel, {}},
    {"The Church of England", church, {}},
    {"Mercedes", mercedes, {}},
    {"Rothmans", rothmans, {}},
    {"Group 4 Security", group4, {.social = -2}},
    {"Airtours", airtours, {}},
    {"BT", bt, {}},
    {"Railtrack", railtrack, {}},
    {"Phillips", phillips, {}},
    {"Weight-Watchers Inc.", weightWatchers, {}},
    {"Barclays Bank", barclays, {}},
    {"IBM", ibm, {}},
    {"Apple", apple, {}},
    {"BP", bp, {.environment = -6}},
    {"Quik-E-Mart", quikEMart, {}},
    {"Monsanto", monsanto, {.environment = -5}},
    {"NASA", nasa, {}},
    {"Grubley Glossy Publications", grubley, {}},
    {"Harrods", harrods, {}},
    {"Toys'R'Us", toys, {}},
    {"Landmines Inc", landmines, {.defence = -6}},
    {"Camelot", camelot, {}},
    {"Pinewood Studios", pinewood, {}},
}};

} // namespace pm::lines
