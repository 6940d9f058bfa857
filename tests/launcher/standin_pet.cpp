// A stand-in for the pet program, installed as "pimbopet" in a temporary
// install folder: it appends one line to the file named by
// $POCKETMIN_STANDIN_RECORD, saying how many arguments it got, what "loader"
// held in the settings file when it started and, when it was told, why it was
// started. With $POCKETMIN_STANDIN_UP_MS it then comes up as the pet does
// (takes the pet's lock, reads "loader" back to 0 unless the settings file is
// damaged, which the pet would be asking about) and stays that long;
// without it, it ends at once, as a pet that cannot open its display does.
#include "launcher/StartReason.h"
#include "settings/Backups.h"
#include "system/FileLock.h"
#include "settings/IniFile.h"
#include "system/Paths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char* argv[])
{
    const char* record = std::getenv("POCKETMIN_STANDIN_RECORD");
    if (!record)
        return 1;
    const auto settingsFile = pm::configDir() / pm::settingsFileName;
    pm::IniFile settings(settingsFile);
    std::string line = "args=" + std::to_string(argc - 1);
    for (int i = 1; i < argc; ++i)
        line += std::string(" ") + argv[i];
    line += " loader=" + settings.find("pimbo1", "loader").value_or("missing");
    if (const char* by = std::getenv(pm::launcher::startedByVariable))
        line += std::string(" by=") + by;
    if (const char* unasked = std::getenv(pm::launcher::notByHandVariable))
        line += std::string(" unasked=") + unasked;
    line += "\n";
    if (FILE* out = std::fopen(record, "a")) {
        std::fputs(line.c_str(), out);
        std::fclose(out);
    }
    if (const char* up = std::getenv("POCKETMIN_STANDIN_UP_MS")) {
        const auto lock = pm::FileLock::take(pm::configDir() / pm::petLockFileName, pm::FileLock::Mode::Shared);
        // A damaged file is left as it is: the pet would be asking about it.
        const auto condition = pm::backups::inspectSettings(settingsFile);
        if (condition == pm::backups::Condition::Good || condition == pm::backups::Condition::Missing)
            settings.write({{"pimbo1", "loader", "0"}, {"pimbo1", "running", "1"}});
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(up)));
    }
    return 0;
}
