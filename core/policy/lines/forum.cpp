// The pet's answers to an idea sent in through the People's Policy Forum.
#include "pet/Lines.h"

namespace pm::lines {

// The order matters: forum() draws a pick from 0 to 17 and uses it as the index here, so pick 10
// gives "Your input is valued". It tests for pick 2 by number and then leaves voiceLine alone, so
// the blank entry must stay third. A change in the number of replies has to be made in this
// array's size, its declaration and the draw together.
const std::array<Line, 18> forumReplies = {
    "Your suggestion has been passed to the relevant department",
    "Thank you - your idea has been filed in the appropriate bin",
    "",  // this draw leaves the current line
    "An interesting idea - we`ll set up a committee to look into it",
    "Your views have been noted by a focus group",
    "Your idea has been forwarded to the Department of Further Consideration",
    "Rest assured your proposal will get all the attention it deserves",
    "Thank you for your contribution to the Great National Conversation",
    "This will be considered at the next spending review, or the one after",
    "Your idea has been sent out for consultation",
    "Your input is valued - please do not contact us again",
    "Your idea will now enter a stringent watering-down process!",
    "I shall raise this with the Cabinet at the earliest inconvenient moment",
    "Your suggestion has been leaked to the press for market testing",
    "A task force will be appointed to decide whether to appoint a task force",
    "The spin doctors are working on it as we speak",
    "A policy report will be issued shortly",
    "Excellent - I`ll announce it as my own idea next week",
};

} // namespace pm::lines
