// The pet's media players on SDL2_mixer: one player plays wave effects (the
// .pbx files), another the MIDI march. All players share one SDL audio device,
// owned by SdlAudio: it opens when a sound is opened and closes again after a
// few quiet seconds, so an idle pet keeps no audio thread awake. Where no audio
// can be had at all (no sound card, no sound server), every player stays
// silent: nothing throws and nothing waits.
//
// Everything here runs on the user-interface thread.
#pragma once

#include "media/MediaPlayer.h"

#include <QPointer>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class QTimer;
struct Mix_Chunk;
struct _Mix_Music; // SDL_mixer's Mix_Music

namespace pm {

class SdlMediaPlayer;

// The one SDL audio device of the program.
class SdlAudio {
public:
    static SdlAudio& instance();

    // Opens the device if it is not open yet. False when no audio can be had;
    // after such a failure the next attempt waits for retryAfter.
    bool acquire();
    bool isOpen() const { return open_; }

    // A sound started or stopped: the idle countdown starts again.
    void touch();
    // Quiet time after which the device closes (5 s unless a test shortens it).
    void setIdleDelay(std::chrono::milliseconds delay) { idleDelay_ = delay; }
    // What the idle countdown runs: closes the device unless something plays.
    void checkIdle();
    // Closes the device now (the players let go of their sounds but stay open
    // and reload on their next play) and forgets an earlier failure, so the
    // next sound reads SDL's environment afresh.
    void shutdown();

    // Silence for every player at once (muted, quiet, or a full-screen window
    // has the desktop): the device closes, what sounds stops, and until the
    // silence ends every player behaves as on a machine without audio.
    void setSilent(bool silent);
    bool isSilent() const { return silent_; }

    static constexpr std::chrono::seconds retryAfter{60};

private:
    friend class SdlMediaPlayer;
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void attach(SdlMediaPlayer* player);
    void detach(SdlMediaPlayer* player);
    void closeDevice();
    bool anythingPlaying() const;

    bool open_ = false;
    bool silent_ = false;
    std::optional<std::chrono::steady_clock::time_point> failedAt_;
    std::chrono::milliseconds idleDelay_{5000};
    QPointer<QTimer> idleTimer_;
    std::vector<SdlMediaPlayer*> players_;
    SdlMediaPlayer* musicOwner_ = nullptr; // SDL_mixer has one music stream
};

class SdlMediaPlayer final : public MediaPlayer {
public:
    enum class Kind { Wave, Music };

    explicit SdlMediaPlayer(Kind kind);
    ~SdlMediaPlayer() override;
    SdlMediaPlayer(const SdlMediaPlayer&) = delete;
    SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

    void open(const std::string& fileName) override;
    void play(bool wait) override;
    void close() override;
    void setNotify(bool on) override { notify_ = on; }
    Completion completion() const override;

    // Notes the natural end of a play that did not wait. completion() looks by
    // itself; the device owner calls this before it closes the device.
    void poll() const;
    // Whether this player's sound is sounding now.
    bool isPlaying() const;
    // How long the open sound plays. While there is no audio a wave's length
    // is read from its file's header; zero when it cannot be told.
    std::chrono::milliseconds length() const;

private:
    friend class SdlAudio;
    void load();
    void release();
    void interrupt();
    void waitForEnd();

    const Kind kind_;
    SdlAudio& audio_;
    std::string fileName_;
    bool isOpen_ = false;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    int channel_ = -1;
    bool notify_ = false;
    mutable bool pending_ = false; // a play with notices on has not ended yet
    mutable Completion completion_ = Completion::Successful;
};

} // namespace pm
