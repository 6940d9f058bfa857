// A stand-in for the pet program, installed as "pimbopet" in a temporary
// install folder: it appends one line to the file named by
// $POCKETMIN_STANDIN_RECORD, saying how many arguments it got and what
// "loader" held in the settings file when it started, then ends.
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    const char* record = std::getenv("POCKETMIN_STANDIN_RECORD");
    if (!record)
        return 1;
    const pm::IniFile settings(pm::configDir() / pm::settingsFileName);
    std::string line = "args=" + std::to_string(argc - 1);
    for (int i = 1; i < argc; ++i)
        line += std::string(" ") + argv[i];
    line += " loader=" + settings.find("pimbo1", "loader").value_or("missing") + "\n";
    if (FILE* out = std::fopen(record, "a")) {
        std::fputs(line.c_str(), out);
        std::fclose(out);
    }
    return 0;
}
