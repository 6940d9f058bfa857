// The people's policy forum: the user's idea joins the statements database as
// one more "general" statement, stored with the pet's present leaning in that
// area, and the pet answers with a brush-off.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <string>

namespace pm {

namespace {

// An idea is user input written into the settings file: control characters
// become blanks so it stays one plain value on one line.
std::string plainValue(std::string_view idea)
{
    std::string out(idea);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

} // namespace

void Ploxby::forum()
{
    forumIdea = "";
    const std::optional<std::string> typed = host_.runForumDialog();
    if (typed) {
        forumIdea = plainValue(*typed);
        if (!forumIdea.empty()) {
            IniFile ini(paths_.settingsFile);
            forumCount = settings::readStatementCount(ini, settings::forumArea);
            // A count at the top of the range wraps round, as 32-bit sums do.
            forumCount = static_cast<int32_t>(static_cast<uint32_t>(forumCount) + 1u);
            // The stance is the leaning rule spelled out threshold by threshold:
            // the last threshold the score passes holds.
            int32_t stance = 0;
            if (general > 5) stance = 1;
            if (general > 20) stance = 2;
            if (general > 30) stance = 3;
            if (general < -5) stance = -1;
            if (general < -20) stance = -2;
            if (general < -30) stance = -3;
            settings::writeForumLine(ini, forumCount, forumIdea.str(), stance);
            note(history::EventKind::IdeaSubmitted, forumIdea);
        }
        pick = random_(18);
        if (pick != 2)
            voiceLine = lines::forumReplies[pick];
    }
    showVoiceLine(colors::black);
}

} // namespace pm
