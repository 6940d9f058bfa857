// The games' sound routine: one effect played through the program's one
// effects player, waited for. The file is looked for in the install folder
// first and then under its bare name in the current folder; found in neither,
// it is silence with no message. The device is closed again whatever happens;
// a device error goes on to the caller, whose handler stops there.
#pragma once

#include "platform/MediaPlayer.h"

#include <filesystem>
#include <functional>
#include <string>

namespace pm {

// beforePlay runs once the file is open, just before the interface stops for
// the sound: the window puts its latest drawing on the screen there.
void playEffect(MediaPlayer& player, const std::filesystem::path& installDir,
                const std::string& name, const std::function<void()>& beforePlay);

} // namespace pm
