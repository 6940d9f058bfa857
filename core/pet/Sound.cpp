// The sound routine of the pet window and the music switch. A file is looked
// for in the install folder first and then under its bare name in the current
// folder; a file found in neither place is silence, with no message and no
// delay. A file that is there but cannot be played (empty, damaged, no sound
// at all) is reported once, by the error of the handler that tried it, and is
// silence like a missing file for the rest of the run.
#include "pet/Ploxby.h"
#include "media/SoundEffect.h"

namespace pm {

void Ploxby::sd()
{
    // The interface waits while the effect plays: what was drawn for it goes
    // on the screen first.
    playEffect(mplayer1_, paths_.installDir, soundFile.str(), [this] { host_.showDrawingNow(); },
               unplayable_);
}

void Ploxby::BETTER()
{
    if (!sounds)
        return;
    if (!musicBox_) {
        things_.close();
        return;
    }
    const std::string fileName = effectFile(paths_.installDir, "things.mid");
    if (!playable(fileName, unplayable_))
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
