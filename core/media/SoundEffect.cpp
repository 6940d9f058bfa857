/*
 * Resolves a sound's name to a file, passes over one that is missing or has failed before, and
 * plays the rest. The caller owns the set of failures: playEffect adds to it and playable reads it
 * on the next try.
 */
#include "media/SoundEffect.h"

#include <system_error>

namespace pm {

std::string effectFile(const std::filesystem::path& installDir, const std::string& name)
{
    // With an error code, a failed file check counts as "not there" instead of throwing.
    std::error_code error;
    const std::filesystem::path installed = installDir / name;
    return !name.empty() && std::filesystem::is_regular_file(installed, error) ? installed.string()
                                                                                : name;
}

bool playable(const std::string& fileName, const UnplayableSounds& unplayable)
{
    std::error_code error;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, error)
        && !unplayable.contains(fileName);
}

void playEffect(MediaPlayer& player, const std::filesystem::path& installDir,
                const std::string& name, const std::function<void()>& beforePlay,
                UnplayableSounds& unplayable)
{
    const std::string fileName = effectFile(installDir, name);
    if (!playable(fileName, unplayable))
        return;
    // The destructor closes the player on every way out from here, including the rethrown error.
    struct CloseAfter {
        MediaPlayer& player;
        ~CloseAfter() { player.close(); }
    } closeAfter{player};
    try {
        player.open(fileName);
        if (beforePlay)
            beforePlay();
        player.play(true);
    } catch (const DeviceError& error) {
        // The resolved path is stored, the same string playable looks up.
        unplayable.insert(fileName);
        throw DeviceError("Cannot play " + fileName + ": " + error.what());
    }
}

} // namespace pm
