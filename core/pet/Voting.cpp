// Votes on the statement on display, and the P and H readouts.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

#include <cstdlib>
#include <string>

namespace pm {

// Counts a vote for the statement on display, once only: statementJudged blocks a second one, and
// without a maroon label there is nothing to vote on.
void Ploxby::adpop()
{
    const bool maroon = statementOnDisplay();
    if (!maroon)
        voiceLine = "You can`t vote on that!";
    if (maroon && statementJudged)
        voiceLine = "One Person - one vote!  Don`t try to cheat the system!";
    if (maroon && !statementJudged) {
        // The stance counts by size, not sign: -8 and 8 both add 8. Widening to 64 bits first
        // keeps abs and the sum from overflowing before wrap32.
        popular = wrap32(popular + std::abs(int64_t{statementStance}));
        if (sounds) {
            soundFile = "here.pbx";
            sd();
        } else {
            voiceLine = "THE AYE`S TO THE RIGHT HAVE IT!";
        }
        moveAreaScore(6);
        statementJudged = true;
        note(history::EventKind::VotedFor, shownStatement);
    }
    showVoiceLine(colors::black);
}

void Ploxby::frowny()
{
    const bool maroon = statementOnDisplay();
    // With sounds on, a counted vote sets no line, so the label ends up blank.
    voiceLine = "";
    if (!maroon)
        voiceLine = "You can`t vote on that!";
    if (maroon && statementJudged) {
        pick = random_(10);
        voiceLine = lines::repeatVoteLines[pick];
    }
    if (selfsuf > 1 && maroon) {
        // Set before the test below, so from selfsuf 2 up a dismissed vote moves neither
        // popularity nor the area score.
        statementJudged = true;
        pick = random_(15);
        voiceLine = lines::dismissalLines[pick];
    }
    if (maroon && !statementJudged) {
        popular = wrap32(popular - std::abs(int64_t{statementStance}));
        if (sounds) {
            soundFile = "bad.pbx";
            sd();
        } else {
            voiceLine = "THE NO`S TO THE LEFT HAVE IT";
        }
        moveAreaScore(-6);
        statementJudged = true;
        note(history::EventKind::VotedAgainst, shownStatement);
    }
    showVoiceLine(colors::black);
}

void Ploxby::POPUL()
{
    // Popularity is centred on zero: -50 reads as 0%, 0 as 50%.
    voiceLine = "PIMBO`S POPULARITY NOW STANDS AT " + std::to_string(int64_t{popular} + 50) + "%";
    showVoiceLine(colors::black);
}

void Ploxby::helth()
{
    voiceLine = "PIMBO`S HEALTH NOW STANDS AT " + std::to_string(health) + "%";
    showVoiceLine(colors::black);
}

} // namespace pm
