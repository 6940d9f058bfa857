// The sound routine of the pet window and the music switch. A file is looked
// for in the install folder first and then under its bare name in the current
// folder; a file found in neither place is silence, with no message and no
// delay. A file that is there but cannot be played (empty, damaged, no sound
// at all) is reported once, by the error of the handler that tried it, and is
// silence like a missing file for the rest of the run.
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

bool Ploxby::playable(const std::string& fileName) const
{
    return fileExists(fileName) && !unplayable_.contains(fileName);
}

void Ploxby::sd()
{
    const std::string fileName = installedOrBare(paths_.installDir, soundFile.str());
    if (!playable(fileName))
        return;
    // The device is closed again whatever happens while it plays; an error then
    // goes on to the caller, whose handler stops there.
    struct CloseAfter {
        MediaPlayer& player;
        ~CloseAfter() { player.close(); }
    } closeAfter{mplayer1_};
    try {
        mplayer1_.open(fileName);
        host_.showDrawingNow();  // the interface waits while the effect plays
        mplayer1_.play(true);
    } catch (const DeviceError& error) {
        unplayable_.insert(fileName);
        throw DeviceError("Cannot play " + fileName + ": " + error.what());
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
    if (!playable(fileName))
        return;
    try {
        things_.open(fileName);
        things_.play(false);
    } catch (const DeviceError& error) {
        unplayable_.insert(fileName);
        throw DeviceError("Cannot play " + fileName + ": " + error.what());
    }
}

} // namespace pm
