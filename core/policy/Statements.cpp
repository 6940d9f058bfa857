// The statement generator: now and then the pet makes a policy statement drawn
// from the statements database in the settings file, and speaks it only if it
// fits his present leaning in that area, give or take one step. The label
// turns maroon at once; the text follows at the next display.
#include "pet/Ploxby.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <array>
#include <string>

namespace pm {

int32_t Ploxby::leaning(int32_t score)
{
    if (score > 30) return 3;
    if (score > 20) return 2;
    if (score > 5) return 1;
    if (score < -30) return -3;
    if (score < -20) return -2;
    if (score < -5) return -1;
    return 0;
}

void Ploxby::commnt()
{
    if (statementRequest != 0)
        shownStatement = voiceLine;
    if (statementRequest >= 1 && statementRequest <= 6) {
        const std::string area(settings::statementAreas[static_cast<std::size_t>(statementRequest - 1)]);
        const IniFile ini(paths().settingsFile);
        const int32_t count = settings::readStatementCount(ini, area);
        const int32_t n = random_(static_cast<uint32_t>(count) & 0xFFFFu) + 1;
        voiceLine = settings::readStatement(ini, area, n);
        statementStance = settings::readStatementStance(ini, area, n);
        areaLeaning = leaning(*areaScore(area));
        auto nearMiss = [this] {
            return statementStance == areaLeaning + 1 || statementStance == areaLeaning - 1;
        };
        if (!nearMiss() && statementStance != areaLeaning) {
            voiceLine = previousLine;
            statementStance = previousStance;
        }
        // The veto is drawn on every request, needed or not.
        const int32_t veto = random_(static_cast<uint32_t>(vetoOdds) & 0xFFFFu);
        if (veto == 0 && nearMiss()) {
            voiceLine = previousLine;
            statementStance = previousStance;
        }
        if (!(voiceLine == previousLine)) {
            statementJudged = false;
            statementArea = area;
        }
    }
    if (statementRequest != 0 && !(shownStatement == voiceLine)) {
        shownStatement = voiceLine;
        setLabel(voiceCaption(), colors::maroon);
        note(history::EventKind::StatementMade, shownStatement);
    }
}

} // namespace pm
