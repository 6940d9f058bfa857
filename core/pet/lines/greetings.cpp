// What the pet says when it starts up: the welcome, the ruler's slogans, and
// the lines for a voter it loves, likes or is trying to win back.
#include "pet/Lines.h"

namespace pm::lines {

const std::array<Line, 12> welcome = {
    "Hello there",
    "It`s good to see you.",
    "Greetings from your Prime Minister",
    "Welcome back to the heart of government",
    "Ah, my favourite voter!",
    "Nice to see a friendly face in these difficult times",
    "Hello!  The country is in safe hands",
    "Come in, come in.  The kettle`s on at Number Ten",
    "Hi!  Ready for another day of bold reforms?",
    "Good to have you on board",
    "Welcome to the people`s desktop",
    "Hello again.  Did you miss me?",
};

// Entry 0 leaves the label empty; 1 to 14 are the self-made ruler's slogans.
const std::array<Line, 15> rulerGreetings = {
    "",
    "Today New Britain.  Tomorrow New World",
    "Work harder.  Pimbo Ploxby Demands it",
    "Elections are a waste of the government`s time and energy",
    "Pimbo Ploxby is watching over you",
    "Obey.  Consume.  Vote Pimbo",
    "The Leader has granted you another day.  Be grateful",
    "Your loyalty has been noted",
    "Opposition is a symptom of poor mental health",
    "All hail the Prime Minister of the People",
    "Pimbo knows best.  Pimbo always knows best",
    "Report any unhappy neighbours to your local Pimbo Office",
    "Parliament has been suspended for its own good",
    "One Nation.  One Leader.  One Pimbo",
    "Today`s weather has been approved by the Prime Minister",
};

const Line declarationOfLove =
    "I love you.  I really, really love you - and I don`t say that to every voter";

const std::array<Line, 3> compliments = {
    "You look great today",
    "You`re the best voter a Prime Minister could wish for",
    "Have you done something with your hair?  It suits you",
};

const std::array<Line, 3> conciliatory = {
    "I find you an exciting challenge!",
    "I`m sure that deep down we want the same things",
    "I`ve been listening, and I`ve heard what you`re saying",
};

} // namespace pm::lines
