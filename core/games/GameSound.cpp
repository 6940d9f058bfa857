/*
 * Resolves a sound name to an existing file, then opens it, runs the caller's hook and plays it.
 */
#include "games/GameSound.h"

namespace pm {

void playEffect(MediaPlayer& player, const std::filesystem::path& installDir,
                const std::string& name, const std::function<void()>& beforePlay)
{
    std::error_code error;
    const std::filesystem::path installed = installDir / name;
    const std::string fileName =
        std::filesystem::is_regular_file(installed, error) ? installed.string() : name;
    if (name.empty() || !std::filesystem::is_regular_file(fileName, error))
        return;
    // Set up before open(), so the player is closed even when open, beforePlay or play throws.
    struct CloseAfter {
        MediaPlayer& player;
        ~CloseAfter() { player.close(); }
    } closeAfter{player};
    player.open(fileName);
    if (beforePlay)
        beforePlay();
    player.play(true);
}

} // namespace pm
