// The pet's commentary on its own football.
#include "pet/Lines.h"

namespace pm::lines {

// A commentator's calls, such as entry 3, stand beside the pet's own boasts, such as entry 11.
// Each line is complete as it stands: the "One-nil" is fixed wording, not a score filled in from
// play.
const std::array<Line, 18> footballRemarks = {
    "Right in the back of the net!",
    "...Shoots - and scores!",
    "GOAL!",
    "One-nil to the government!",
    "What a header!",
    "The crowd goes wild!",
    "Pimbo on the ball...",
    "That`s how we play it in my constituency",
    "Fancy a game, opposition?",
    "Did you see that?  Pure class",
    "Was that offside?  I think not",
    "I`ve still got it!",
    "Another great result for the government",
    "Nutmeg!",
    "Kick it into touch - that`s my foreign policy",
    "Pimbo for England!",
    "The ref`s clearly biased against me",
    "Football`s coming home - to Downing Street!",
};

} // namespace pm::lines
