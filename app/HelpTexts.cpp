// The help window's texts and the author's pages. Everyone and everything
// named here is made up; the addresses are example addresses that reach nobody.
#include "HelpTexts.h"

namespace pm::helptexts {

// --- "About Pimbo" ----------------------------------------------------------

const Text aboutTitle = "Your Pocketmin:  He's virtually the Prime Minister!";

// Adjacent literals are joined with nothing between them, so a piece that stops mid-sentence
// carries its own closing space: without it, "an " and "appetite" would read "anappetite". The
// paragraph holds no newline, which leaves its line breaks to the widget that shows it.
const Text notAToy =
    "The Pocketmin is not a toy. He is a fully working Prime Minister in miniature, with an "
    "appetite, a thirst, a policy on everything and a grin for every occasion. Treat him as "
    "you would any other head of government: feed him, watch him, and never turn your back "
    "on him.";

// Sums up what other texts spell out: care tells how hunger and beatings kill him, policy how a
// loathed Pimbo is removed. A change to those rules has to be made in both places.
const Text wantsToBeLiked =
    "More than anything, Pimbo wants to be liked. Feed him and cheer his statements and he "
    "will adore you; starve him, punch him or vote him down and he will sulk, drink, make "
    "U-turns and in the end resign, be removed or simply die.";

// "The button below" reads right only with the button under this paragraph. The author's mail
// address is typed out here and again in contact and magazines, so changing it takes three edits.
const Text isFree =
    "The Pocketmin is free. Nobody paid for him, which makes him unique among Prime "
    "Ministers. All the author asks in return is your opinion: write to Zanvil Orbeck at "
    "zanvil@example.org and tell him what you think of Pimbo, or of him. The button below "
    "tells you where else to find him.";

// --- "Basic Care" -------------------------------------------------------------

const Text care =
    "LOOKING AFTER PIMBO\n"
    "\n"
    "Food. Pimbo gets hungry slowly but surely. Press Food and he is served a meal or a "
    "drink, chosen for him; he eats until he has had enough. Small meals, often, keep him "
    "healthy. A hungry Pimbo waves his arms and complains, and a starving one falls ill and "
    "dies. Stuffing him when he is full does him harm too: eating on an empty appetite costs "
    "him health.\n"
    "\n"
    "Alcohol. Press Alcohol and he has a drink. A little makes him popular and cheerful; a "
    "lot makes him slur his words, stagger about the window and pass out. Drink wears off "
    "slowly, about one glass every minute and a half. Some of the food is alcoholic as "
    "well, and a Pimbo who is deeply unpopular will go on a binge all by himself. Drinking on "
    "a full stomach is as bad for him as eating on one, and can finish him off.\n"
    "\n"
    "Discipline. Punch, laser, bomb and Dump all punish him. Each costs him health and "
    "popularity, with a yelp and a sound to match. Too many beatings make him unhappy and "
    "fearful: he prays when near death, makes desperate U-turns when hated, and cowers when "
    "your pointer comes near. Beat him often enough and you will kill him. A Pimbo who has "
    "made himself independent of you no longer feels a thing, and laughs at you instead.\n"
    "\n"
    "Football. Press Football and a ball flies in from the left. Pimbo kicks and heads it "
    "back, with a remark and a thump, until it leaves the window. A popular Pimbo sometimes "
    "starts a game by himself.\n"
    "\n"
    "Health. Press H to hear his health as a percentage. Below 0 he dies. When he dies he "
    "lies flat and you will be asked whether to resurrect him: Yes brings back a fresh, "
    "healthy and hungry Pimbo with no opinions at all; No leaves him dead and closes the "
    "program. He will ask again the next time he starts.\n"
    "\n"
    "He looks after himself the rest of the time: he reads, thinks aloud, sleeps late in the "
    "evening and dreams, and now and then walks off on a trip and comes back with a remark "
    "about whom he has seen. His state is saved when you close his window.";

// Here the newlines are part of the text: one ends an entry, two in a row leave an empty line.
// Tabs are cited by name, so renaming one means an edit here. The maroon bar is the one policy
// calls red, and the two descriptions have to agree.
const Text controls =
    "THE PET WINDOW AT A GLANCE\n"
    "\n"
    "The speech bar under Pimbo is where he talks. Black: small talk. Maroon: a policy "
    "statement, waiting for your verdict (see the Policy tab). Navy: a new government job. "
    "Silver: the end of his career.\n"
    "\n"
    "The blue smiling face and the red frowning face vote for and against a statement on the "
    "maroon bar.\n"
    "P tells you his popularity and H his health, both as percentages.\n"
    "The red slogan picture announces a new government job.\n"
    "Food, Alcohol and Football look after him; Punch, laser, bomb and Dump punish him.\n"
    "Forum takes your policy ideas, and Sponsor sells the government to the highest "
    "bidder.\n"
    "Speech starts a speech and stops it again.\n"
    "Sniper opens the MP shooting gallery.\n"
    "\n"
    "The three little boxes at the top: the first keeps Pimbo in front of every other "
    "window, the second switches his music on and off (sound must be on, see the modes of "
    "operation tab), and ? opens this window.\n"
    "\n"
    "Move the mouse over his window: a healthy, popular Pimbo walks towards your pointer, a "
    "weak and unpopular one cowers.";

// --- "Policy" -------------------------------------------------------------------

const Text policy =
    "POLICY\n"
    "\n"
    "Pimbo makes policy statements of his own on social policy, the environment, Europe, "
    "the economy, defence and things in general. Just before he announces one, the speech "
    "bar turns red (maroon, strictly speaking). While it is red you may vote on what he "
    "says, once: the blue smiling face for, the red frowning face against. A vote moves his "
    "popularity and shifts his position in that area, and he only ever says what fits his "
    "position of the moment, so in time he comes to say what you vote for.\n"
    "\n"
    "Votes are not the only way to make your views known. Feeding him or giving him a drink "
    "while a statement is on the bar counts as approval; punching or bombing him counts as a "
    "rejection.\n"
    "\n"
    "Beware of making him too popular for too long. One day he will announce that he no "
    "longer needs you to feed him. Some time later he takes control, rewrites every policy "
    "to suit himself and rules by slogan, and his votes against no longer move him. Such "
    "rulers seldom end well. A Pimbo who is loathed, on the other hand, laments, drinks, and "
    "is in the end removed from office.\n"
    "\n"
    "THE PEOPLE\u2019S POLICY FORUM\n"
    "Press Forum and type in your own policy idea. Pimbo will dismiss it at once, and may "
    "announce it some time later as one of his own.\n"
    "\n"
    "THE GOVERNMENTAL JOB GENERATOR\n"
    "Click the red slogan picture and Pimbo creates a new post in his government, one of "
    "about 140,000 possible jobs, each as necessary as the last.\n"
    "\n"
    "SPEECHES\n"
    "Press Speech and Pimbo starts a speech, stitched together from his best recorded "
    "phrases. He will not stop of his own accord: press the button again (it now says Shut "
    "up!) to silence him.\n"
    "\n"
    "SPONSORSHIP\n"
    "Press Sponsor, pick one of 36 sponsors and accept. A headline tells you what they have "
    "bought; some sponsors also change his policies, and one of them keeps him well supplied "
    "with drink.\n"
    "\n"
    "THE MP SHOOTING GALLERY\n"
    "Press Sniper. Members of Parliament, each in the colour of their party, walk across "
    "the Palace of Westminster one at a time. You have one shot at each; a hit lowers that "
    "party\u2019s count and adds the name to the list of those you have killed, and an MP who "
    "reaches the right-hand side escapes. Press Free to let an MP loose on your desktop: "
    "choose whom in Free your member. The freed MP roams every screen you have, on top of "
    "every window. Drag him with the mouse, click him with the right button to choose "
    "another member, and double-click him to be rid of him.";

// --- "modes of operation" ---------------------------------------------------------

const Text modesHeading = "Choose when Pimbo appears:";

// %1 is to be replaced by the autostart entry. Marker numbers hold for one text alone: in removal
// the same entry is %2 and %1 is the settings folder, so arguments carried over unchanged would
// show the wrong path.
const Text startupMode =
    "Desktop pet: the launcher pimboload brings Pimbo up every time you log in (its "
    "autostart entry is %1, written again if it has gone), and he stays until you close him.";

// Stands outside the one-of-three choice and combines with any of those modes. "Any mode below"
// ties the wording to the layout: put a mode above it and the sentence no longer covers that one.
const Text idleMode =
    "Idle mode: Pimbo comes out on a black screen when nobody is looking, and stays until "
    "you close him. Turn it on in the launcher\u2019s \"Idle mode settings\" (its menu entry, "
    "or pimboload --settings). It goes with any mode below.";

// The times are plain words, not values read from the launcher, so a change of schedule needs an
// edit here. Round the clock they come to 24 visits of three minutes, 72 minutes a day.
const Text newsMode =
    "News briefings: on the hour, every hour, the launcher brings Pimbo up for three minutes "
    "of statements. Then he saves himself and leaves.";

// "Every so many" gives no figure and leaves no marker to fill, so the sentence survives a change
// of the odds.
const Text parliamentaryMode =
    "Parliamentary mode: like the House itself, Pimbo sits only now and then: on a random "
    "day, about one in every so many, he says his piece and is gone within minutes.";

// The three are desktop pet, news briefings and parliamentary mode; idle mode is not counted. A
// fourth exclusive mode would make the number wrong.
const Text oneModeAtATime =
    "Only one of the three can be ticked. With none ticked, Pimbo comes only when you start "
    "him yourself (pimbopet).";

const Text takesEffect = "Any changes will take effect next time you start your PC";

// --- "Getting Rid Of Pimbo" -------------------------------------------------------

const Text removal =
    "Had enough? To remove the Pocketmin from this computer:\n"
    "\n"
    "\u2022 If you installed the package, run:  sudo apt remove pocketmin\n"
    "\u2022 If you installed it yourself, delete the folder you installed it into (its bin "
    "and share/pocketmin folders).\n"
    "\u2022 Delete the settings folder %1, where pimbo.INI keeps Pimbo\u2019s "
    "state, his statements and his job titles.\n"
    "\u2022 Delete the autostart entry %2, which starts "
    "the launcher when you log in.\n"
    "\u2022 If you pointed a screen saver or a session launcher at pimdoze, point it "
    "elsewhere.\n"
    "\n"
    "Removing the package leaves the last three alone: they are yours, not the "
    "package\u2019s.\n"
    "\n"
    "Or simply untick every mode on the modes of operation tab and turn idle mode off in "
    "\"Idle mode settings\": that is how to stop the launcher. It ends within a minute and "
    "does nothing at later logins, and Pimbo appears only when you call him.";

// Has no % marker and can be shown as it stands, while removal needs its two paths filled in
// first.
const Text removalJoke =
    "Getting rid of a Prime Minister who does not live in a box is harder. There is no "
    "package to remove and no folder to delete. It takes a general election, some millions "
    "of crosses in the right places and a removal van at the back door of Number 10, and "
    "even then he is back on the after-dinner circuit within the month, telling the story "
    "of how he saved the country.";

// --- the author page ----------------------------------------------------------------
// Each page is a heading and at most 13 lines of about 50 characters, which fit
// the yellow memo without wrapping.

namespace {

// Thirteen entries, three of them empty strings that make blank lines, so the page is full. The
// last two lines promise where to find him and then his other work, and rely on contact coming
// next in authorPages.
constexpr Text introduction[] = {
    "Satirist, cartoonist and programmer of last resort.",
    "",
    "Zanvil Orbeck wrote the Pocketmin at his kitchen",
    "table, between deadlines, in the firm belief that",
    "every household deserves a Prime Minister it can",
    "switch off.",
    "",
    "He lives in the small market town of Muddlecombe,",
    "where he is barred from two of its three pubs and",
    "from the parish council.",
    "",
    "Click Here to continue to find out where to find",
    "him, and what else he has done.",
};

// Also full at 13 lines. Spaces inside the literals do the indenting and count towards the width;
// the backslash before a quotation mark does not. The longest line, ending in "with regard", comes
// to 49 characters on screen.
constexpr Text contact[] = {
    "By post:",
    "    Zanvil Orbeck, The Old Print Works,",
    "    Ink Lane, Muddlecombe",
    "",
    "By e-mail:  zanvil@example.org",
    "On the web:  https://orbeck.example.org",
    "",
    "By telephone: ring the Muddlecombe Arms and ask",
    "for the man in the corner. He owes them a call.",
    "",
    "He answers every letter in the end, and every",
    "e-mail that does not begin \"Dear Sir, with regard",
    "to your invoice\".",
};

constexpr Text newspapers[] = {
    "Zanvil has written a weekly column since the days",
    "when newspapers were printed on paper:",
    "",
    "\"Orbeck\u2019s Orbit\", in The Muddlecombe Clarion,",
    "for eleven years, until the editor read it.",
    "",
    "\"Letters I Never Sent\", in The Sunday Splutter,",
    "open letters to ministers who never answered.",
    "",
    "Cartoons for The Evening Harrumph, three of which",
    "were raised in the House by a member who had not",
    "understood them.",
};

constexpr Text magazines[] = {
    "His pieces have appeared in:",
    "",
    "Spleen Monthly - the back page, \"Diary of a",
    "Backbencher\", written as if by a backbencher.",
    "",
    "The Ferret Fancier\u2019s Gazette - a gardening column,",
    "in error, for two years.",
    "",
    "Snide, the quarterly for people who are above all",
    "that, where he is Political Correspondent and also",
    "the horoscopes.",
    "",
    "Copies may be had from zanvil@example.org.",
};

// Eleven lines, two below the limit. The line about the lost channel has 51 characters: the width
// is a guide that nothing in the build checks, unlike the number of lines.
constexpr Text broadcasting[] = {
    "Radio: \"Orbeck\u2019s Half Hour\" on Radio Muddlecombe,",
    "Sunday mornings, twenty-two minutes long.",
    "",
    "Television: sketches for \"Order, Order!\", a late",
    "night programme on a channel that no longer exists.",
    "He denies that the two facts are connected.",
    "",
    "Theatre: \"Hung Parliament, Hung Jury\", a revue in",
    "two acts and one interval, at the Little Grudge",
    "Theatre. It ran for a week; the interval was the",
    "best-reviewed part.",
};

// Full at 13. The ordering address repeats part of the one in contact, so the two change together.
constexpr Text video[] = {
    "On video, while stocks last:",
    "",
    "\"How to Vote, and Why Not To\" - a guide for the",
    "first-time voter, 40 minutes.",
    "",
    "\"Pimbo: The Party Political Broadcast\" - the",
    "Pocketmin\u2019s own film, shot in one take on the",
    "kitchen table, 9 minutes including the credits.",
    "",
    "\"Muddlecombe by Night\" - 3 minutes.",
    "",
    "Order from The Old Print Works, Ink Lane, or from",
    "video@orbeck.example.org.",
};

// Twelve lines. The first site is also given in contact and needs editing in both. Four leading
// spaces set each description apart from the address above it.
constexpr Text web[] = {
    "Zanvil\u2019s web sites:",
    "",
    "https://orbeck.example.org",
    "    columns, cartoons and the odd apology",
    "",
    "https://pocketmin.example.org",
    "    news of the Pocketmin, and new statements",
    "    for Pimbo to make",
    "",
    "https://forum.example.org",
    "    the people\u2019s forum for people who are not",
    "    Pimbo, open to all, read by nobody",
};

// Taking the array by reference keeps its length in the type, so the compiler works out N: 13 for
// introduction, 11 for broadcasting. Through a pointer the length would be lost. N counts literals
// after joining, so a forgotten comma merges two lines into one long one and still passes:
// introduction would give N = 12.
template <std::size_t N>
constexpr std::span<const Text> page(const Text (&lines)[N])
{
    // Tested at compile time for each length in use, so a 14th line stops the build.
    static_assert(N <= 13, "the memo shows at most 13 lines");
    // The array converts to a span, a pointer and a length, with no line copied. It stays valid
    // because the arrays above live for the whole run; a function's local array would leave it
    // dangling.
    return lines;
}

} // namespace

// The outer braces belong to std::array, the inner ones to the array within it. The 7 is kept by
// hand: an eighth entry fails to compile, but taking one out without lowering it leaves a last
// element with an empty span. Introduction comes first and contact second, as the introduction's
// closing lines announce.
const std::array<AuthorPageText, 7> authorPages = {{
    {"Zanvil Orbeck", page(introduction)},
    {"Getting in Touch", page(contact)},
    {"Newspapers", page(newspapers)},
    {"Magazines", page(magazines)},
    {"Radio, TV and Theatre", page(broadcasting)},
    {"Video", page(video)},
    {"On the Web", page(web)},
}};

} // namespace pm::helptexts
