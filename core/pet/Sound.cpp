// The sound routine of the pet window and the music switch. A file is looked
// for in the install folder first and then under its bare name in the current
// folder; a file found in neither place is silence, with no message and no
// delay.
#include "pet/Ploxby.h"

#include <filesystem>

namespace pm {

namespace {

bool fileExists(const std::string& name)
{
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

std::string installedOrBare(const std::filesystem::path& installDir, const std::string& name)
{
    const std::string installed = (installDir / name).string();
    return fileExists(installed) ? installed : name;
}

} // namespace

void Ploxby::sd()
{
    const std::string fileName = installedOrBare(paths_.installDir, soundFile.str());
    // The device is closed again whatever happens while it plays; an error then
    // goes on to the caller, whose handler stops there.
    struct CloseAfter {
        MediaPlayer& player;
        bool exists;
        ~CloseAfter()
        {
            if (exists)
                player.close();
        }
    } closeAfter{mplayer1_, fileExists(fileName)};
    if (fileExists(fileName))
        mplayer1_.open(fileName);
    if (fileExists(fileName)) {
        host_.showDrawingNow();  // the interface waits while the effect plays
        mplayer1_.play(true);
    }
}

void Ploxby::BETTER()
{
    if (!sounds)
        return;
    if (!musicBox_) {
        things_.close();
        return;
    }
    const std::string fileName = installedOrBare(paths_.installDir, "things.mid");
    if (fileExists(fileName))
        things_.open(fileName);
    if (fileExists(fileName))
        things_.play(false);
}

} // namespace pm
