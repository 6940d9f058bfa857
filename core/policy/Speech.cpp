#include "policy/Speech.h"

#include <algorithm>
#include <system_error>

namespace pm {

namespace speech {
std::span<const int16_t> clipsOf(int16_t phase)
{
    switch (phase) {
    case 1: return phase1;
    case 2: return phase2;
    case 3: return phase3;
    case 4: return phase4;
    default: return {};
    }
}
} // namespace speech

namespace {

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string clipName(int16_t number)
{
    return std::to_string(number) + ".pbx";
}

} // namespace

Speechmaker::Speechmaker(Random& random, Clock& clock, MediaPlayer& player,
                         std::filesystem::path installDir)
    : random_(random), clock_(clock), player_(player), installDir_(std::move(installDir))
{
}

void Speechmaker::rnd()
{
    random_.randomize(clockSeed(clock_.now()));
    clipDue_ = true;
    speechPhase_ = 1;
    // The clips are looked for where the installed data is, if they are there
    // at all, else in the current folder.
    speechDir_.clear();
    if (fileExists(installDir_ / "73.pbx"))
        speechDir_ = (installDir_ / "").string();
    if (!fileExists(speechDir_ + "73.pbx"))
        clipDue_ = false;
}

void Speechmaker::setSp(bool ticked)
{
    sp_ = ticked;
}

void Speechmaker::clipFinished(MediaPlayer::Completion result)
{
    report_ = result == MediaPlayer::Completion::Successful ? Report::Successful : Report::Other;
    speek();
}

void Speechmaker::speek()
{
    retryWanted_ = false;
    // The clip that was playing has ended: count it, and after two clips move
    // on to the next phase.
    if (report_ == Report::Successful && !clipDue_) {
        clipDue_ = true;
        player_.close();
        ++phaseClips_;
        if (phaseClips_ == 2) {
            ++speechPhase_;
            if (speechPhase_ == 4 && random_(2) == 0)
                speechPhase_ = 3;  // the rhetoric goes round again
            if (speechPhase_ == 5)
                speechPhase_ = 1;
            phaseClips_ = 0;
        }
    }
    if (!sp_)
        player_.setNotify(false);
    if (sp_ && clipDue_)
        chooseClip();
    if (clipDue_)
        startClip();
}

bool Speechmaker::clipExists(int16_t number) const
{
    return !unplayable_.contains(number) && fileExists(speechDir_ + clipName(number));
}

bool Speechmaker::anyClipOfPhase() const
{
    const auto clips = speech::clipsOf(speechPhase_);
    return std::any_of(clips.begin(), clips.end(), [this](int16_t n) { return clipExists(n); });
}

// Draws from the phase's clips until one is there. A damaged install without
// any of them draws nothing and starts nothing, rather than drawing forever.
void Speechmaker::chooseClip()
{
    if (clipExists(clipNumber_) || !anyClipOfPhase())
        return;
    const auto clips = speech::clipsOf(speechPhase_);
    while (!clipExists(clipNumber_)) {
        clipPick_ = static_cast<int16_t>(random_(static_cast<uint32_t>(clips.size())));
        clipNumber_ = clips[static_cast<std::size_t>(clipPick_)];
    }
}

// Starts the clip due, if its file is there: the installed one first, else
// the bare name in the current folder. A player error leaves a clip due and
// marks this one unplayable, so that the next step draws another.
void Speechmaker::startClip()
{
    const std::string name = clipName(clipNumber_);
    const std::filesystem::path installed = installDir_ / name;
    const std::filesystem::path file = fileExists(installed) ? installed : std::filesystem::path(name);
    if (!fileExists(file) || unplayable_.contains(clipNumber_))
        return;
    try {
        player_.open(file.string());
        player_.setNotify(true);
        player_.play(false);
    } catch (const DeviceError& error) {
        unplayable_.insert(clipNumber_);
        retryWanted_ = true;
        throw DeviceError("Cannot play " + file.string() + ": " + error.what());
    }
    clipDue_ = false;
    clipNumber_ = -1;
    report_ = Report::None;
    ++clipsStarted_;
}

} // namespace pm
