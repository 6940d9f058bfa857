// The speechmaker: at the press of the Speech button the pet gives an endless
// speech of recorded clips ("N.pbx"), two clips a phase through four phases
// (openings, promises, rhetoric, the climax), with the rhetoric repeating half
// the time, until the button is pressed again. The clip that is playing then
// plays to its end and the speech pauses at that boundary; pressed again, it
// resumes in the same phase.
//
// A clip that is there but cannot be played (a damaged file) is reported once,
// by the DeviceError of the step that tried it, and from then on counts as
// missing: the speech draws another in its place.
//
// The speech has a player of its own, deaf to the sound switch. Nothing here
// ticks: a step runs when something can change (the button, the end of a clip,
// a retry after a player error), and does what a step run every few
// milliseconds would have done at that moment.
#pragma once

#include "system/Clock.h"
#include "media/MediaPlayer.h"
#include "system/Random.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

namespace pm {

namespace speech {
// The clip numbers of each phase, in pick order; a number listed twice is
// twice as likely.
inline constexpr std::array<int16_t, 26> phase1 = {7,  61, 60, 6,  59, 58, 56, 55, 53,
                                                   49, 48, 42, 43, 41, 36, 34, 32, 31,
                                                   29, 27, 23, 2,  17, 1,  11, 72};
inline constexpr std::array<int16_t, 18> phase2 = {9,  8,  70, 65, 57, 56, 54, 52, 5,
                                                   45, 46, 44, 4,  30, 30, 18, 16, 15};
inline constexpr std::array<int16_t, 33> phase3 = {9,  74, 7,  68, 67, 66, 64, 62, 61, 58, 52,
                                                   49, 47, 42, 43, 40, 12, 41, 39, 35, 37, 33,
                                                   28, 28, 1,  11, 32, 3,  27, 31, 2,  22, 23};
inline constexpr std::array<int16_t, 12> phase4 = {73, 71, 70, 69, 68, 63, 50, 48, 38, 25, 26, 19};

std::span<const int16_t> clipsOf(int16_t phase);
} // namespace speech

class Speechmaker {
public:
    // How long after a player error the same clip is tried again.
    static constexpr int retryDelayMs = 1000;

    Speechmaker(Random& random, Clock& clock, MediaPlayer& player,
                std::filesystem::path installDir);

    void rnd();    // creation: seed, first phase, where the clips are
    // One step of the speech. Throws DeviceError, once for each clip, when a
    // clip fails to play; the step is over then, and the clip missing from
    // then on.
    void speek();

    // The check box that says whether the speech is on.
    bool sp() const { return sp_; }
    void setSp(bool ticked);
    // The speech player's completion notice for the clip that was playing.
    void clipFinished(MediaPlayer::Completion result);
    // A clip has been started and has not been reported finished.
    bool clipPlaying() const { return report_ == Report::None && !clipDue_; }
    // The last step failed to start a clip: step again after retryDelayMs,
    // when another clip is drawn in its place.
    bool retryWanted() const { return retryWanted_; }
    // How many clips have been started in all.
    uint64_t clipsStarted() const { return clipsStarted_; }
    // The clip that is sounding: started and not yet reported finished; 0
    // when none is.
    int16_t clipSounding() const { return clipSounding_; }

    int16_t clipNumber() const { return clipNumber_; }
    int16_t speechPhase() const { return speechPhase_; }
    int16_t phaseClips() const { return phaseClips_; }
    bool clipDue() const { return clipDue_; }
    const std::string& speechDir() const { return speechDir_; }

private:
    // The player's completion report. It is cleared when a clip starts, so a
    // clip is not taken for finished before its own notice comes.
    enum class Report { None, Successful, Other };

    bool clipExists(int16_t number) const;
    bool anyClipOfPhase() const;
    void chooseClip();
    void startClip();

    Random& random_;
    Clock& clock_;
    MediaPlayer& player_;
    std::filesystem::path installDir_;
    std::string speechDir_;
    int16_t clipNumber_ = 0;
    int16_t speechPhase_ = 1;
    int16_t clipPick_ = 0;
    int16_t phaseClips_ = 0;
    bool clipDue_ = false;
    bool sp_ = false;
    bool retryWanted_ = false;
    uint64_t clipsStarted_ = 0;
    int16_t clipSounding_ = 0;
    Report report_ = Report::Successful;
    std::set<int16_t> unplayable_;  // clips that failed to play this run
};

} // namespace pm
