// The job generator: the slogan picture announces a newly invented government
// post, three title parts from the settings file in one of fourteen framings,
// shown at once on navy.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <string>

namespace pm {

void Ploxby::joby()
{
    const IniFile ini(paths_.settingsFile);
    const std::string part1 = settings::readTitlePart(ini, 0, random_(52));
    const std::string part2 = settings::readTitlePart(ini, 1, random_(52));
    const std::string part3 = settings::readTitlePart(ini, 2, random_(52));
    thoughtTopic = part1 + " ";
    thoughtTopic = thoughtTopic + part2;
    Text title = thoughtTopic + " ";
    title = title + part3;
    voiceLine = lines::compose(lines::jobFramings[static_cast<std::size_t>(random_(14))], title);
    showVoiceLine(colors::navy);
    note(history::EventKind::JobAnnounced, voiceLine);
}

} // namespace pm
