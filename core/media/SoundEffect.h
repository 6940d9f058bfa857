// A sound effect, played through the program's one effects player and waited
// for. The file is looked for in the install folder first and then under its
// bare name in the current folder; found in neither, it is silence with no
// message. The device is closed again whatever happens; a device error goes
// on to the caller, whose handler stops there, and the file is then counted
// among the unplayable ones: silence, like a missing file, for the rest of the
// run, so a damaged file is reported once and not at every try.
#pragma once

#include "media/MediaPlayer.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace pm {

// The files that failed to play this run.
using UnplayableSounds = std::set<std::string>;

// beforePlay runs once the file is open, just before the interface stops for
// the sound: the window puts its latest drawing on the screen there.
void playEffect(MediaPlayer& player, const std::filesystem::path& installDir,
                const std::string& name, const std::function<void()>& beforePlay,
                UnplayableSounds& unplayable);

// The path a sound is played from: the installed copy if there is one, else
// the bare name.
std::string effectFile(const std::filesystem::path& installDir, const std::string& name);
// Whether the file is there and has not failed to play.
bool playable(const std::string& fileName, const UnplayableSounds& unplayable);

} // namespace pm
