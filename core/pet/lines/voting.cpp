// What the pet says to a second vote on the same statement, and how a
// self-sufficient pet brushes off a vote against it.
#include "pet/Lines.h"

namespace pm::lines {

const std::array<Line, 10> repeatVoteLines = {
    "One Person - one vote!  Don`t try to cheat the system!",
    "You can only vote once on each issue",
    "VOTING VIOLATION!!",
    "You`ve already voted - this isn`t a rotten borough, you know",
    "Nice try! Electoral fraud is a matter for the police",
    "One vote per citizen - even in New Britain",
    "Your vote has already been counted, and ignored",
    "Voting twice? Have you considered a career in local government?",
    "The Returning Officer has been informed!",
    "Democracy only works if you do it once",
};

const std::array<Line, 15> dismissalLines = {
    "",  // says nothing
    "Be silent, wretch!",
    "Your views no longer matter to me",
    "Independent thought is a punishable offence",
    "Dissent has been abolished",
    "Your vote has been lost in the post",
    "Who asked you?",
    "Opposition is futile",
    "Guards! Take this one away",
    "Your objection has been shredded",
    "The people have spoken - and they agree with me",
    "I don`t need your approval any more",
    "Democracy was only ever a trial period",
    "Take a number and wait for the next election - if there is one",
    "Your name has been added to a list",
};

} // namespace pm::lines
