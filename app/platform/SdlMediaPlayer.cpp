#include "platform/SdlMediaPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pm {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The General MIDI sound bank the march is played with, unless the user names
// another one in SDL_SOUNDFONTS.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;
constexpr int kChannels = 16;   // mixing channels: effects, speech and gallery at once
constexpr Uint32 kPollMs = 5;   // how often a waiting play looks whether it has ended

std::string mixerError()
{
    const char* text = Mix_GetError();
    return text && *text ? std::string(text) : std::string("The audio device failed");
}

bool fileExists(const char* path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// ------------------------------------------------------------------ SdlAudio

SdlAudio& SdlAudio::instance()
{
    static SdlAudio audio;
    return audio;
}

SdlAudio::~SdlAudio()
{
    players_.clear();
    closeDevice();
}

bool SdlAudio::acquire()
{
    if (open_)
        return true;
    // A machine without audio fails every time, and each attempt costs time
    // and complaints on the console: try again only now and then.
    if (failedAt_ && Clock::now() - *failedAt_ < retryAfter)
        return false;

    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Pocketmin");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failedAt_ = Clock::now();
        return false;
    }
    Mix_Init(MIX_INIT_MID); // without it the waves still play; the march will not load
    const char* fonts = std::getenv("SDL_SOUNDFONTS");
    if ((fonts == nullptr || *fonts == '\0') && fileExists(kSoundFont))
        Mix_SetSoundFonts(kSoundFont);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failedAt_ = Clock::now();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    failedAt_.reset();
    touch();
    return true;
}

void SdlAudio::touch()
{
    if (!open_ || QCoreApplication::instance() == nullptr)
        return; // without an event loop the device stays open until shutdown()
    if (!idleTimer_) {
        idleTimer_ = new QTimer(QCoreApplication::instance());
        idleTimer_->setSingleShot(true);
        QObject::connect(idleTimer_, &QTimer::timeout, idleTimer_, [this] { checkIdle(); });
    }
    idleTimer_->start(idleDelay_);
}

void SdlAudio::checkIdle()
{
    if (!open_)
        return;
    if (anythingPlaying()) {
        touch(); // the march may run for a minute: look again later
        return;
    }
    closeDevice();
}

void SdlAudio::shutdown()
{
    closeDevice();
    failedAt_.reset();
}

void SdlAudio::attach(SdlMediaPlayer* player)
{
    players_.push_back(player);
}

void SdlAudio::detach(SdlMediaPlayer* player)
{
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
    if (musicOwner_ == player)
        musicOwner_ = nullptr;
}

bool SdlAudio::anythingPlaying() const
{
    return open_ && (Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0);
}

void SdlAudio::closeDevice()
{
    if (idleTimer_)
        idleTimer_->stop();
    if (!open_)
        return;
    for (SdlMediaPlayer* player : players_) {
        player->poll();
        if (player->pending_) { // cut short by a forced shutdown
            player->pending_ = false;
            player->completion_ = MediaPlayer::Completion::Aborted;
        }
        player->release();
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    musicOwner_ = nullptr;
    open_ = false;
}

// ------------------------------------------------------------ SdlMediaPlayer

SdlMediaPlayer::SdlMediaPlayer(Kind kind)
    : kind_(kind), audio_(SdlAudio::instance())
{
    audio_.attach(this);
}

SdlMediaPlayer::~SdlMediaPlayer()
{
    close();
    audio_.detach(this);
}

void SdlMediaPlayer::open(const std::string& fileName)
{
    close();
    fileName_ = fileName;
    isOpen_ = true;
    if (!audio_.acquire())
        return; // no audio on this machine: the player stays open and silent
    try {
        load();
    } catch (...) {
        isOpen_ = false;
        fileName_.clear();
        audio_.touch();
        throw;
    }
    audio_.touch();
}

void SdlMediaPlayer::load()
{
    if (kind_ == Kind::Wave) {
        SDL_RWops* file = SDL_RWFromFile(fileName_.c_str(), "rb");
        if (file == nullptr)
            throw DeviceError(mixerError()); // SDL's "Couldn't open ..."
        chunk_ = Mix_LoadWAV_RW(file, 1);
        if (chunk_ == nullptr)
            throw DeviceError(mixerError());
    } else {
        music_ = Mix_LoadMUS(fileName_.c_str());
        if (music_ == nullptr)
            throw DeviceError(mixerError());
    }
}

void SdlMediaPlayer::play(bool wait)
{
    if (!isOpen_)
        return;
    if (chunk_ == nullptr && music_ == nullptr) {
        // Opened while there was no audio, or the device has been closed
        // since for being idle.
        if (!audio_.acquire()) {
            if (notify_)
                completion_ = Completion::Successful;
            pending_ = false;
            return;
        }
        load();
    }

    poll();
    if (pending_) { // the previous play is still sounding
        completion_ = notify_ ? Completion::Superseded : Completion::Aborted;
        pending_ = false;
    }
    if (kind_ == Kind::Wave) {
        if (isPlaying())
            Mix_HaltChannel(channel_);
        channel_ = Mix_PlayChannel(-1, chunk_, 0);
        if (channel_ < 0) {
            if (notify_)
                completion_ = Completion::Failure;
            throw DeviceError(mixerError());
        }
    } else {
        if (audio_.musicOwner_ != nullptr && audio_.musicOwner_ != this)
            audio_.musicOwner_->interrupt();
        if (Mix_PlayMusic(music_, 1) != 0) {
            if (notify_)
                completion_ = Completion::Failure;
            throw DeviceError(mixerError());
        }
        audio_.musicOwner_ = this;
    }
    pending_ = notify_;
    audio_.touch();
    if (wait)
        waitForEnd();
}

void SdlMediaPlayer::waitForEnd()
{
    // The interface waits with the sound; nothing else runs meanwhile. A
    // device that stops consuming samples must not hang the pet, hence the
    // deadline.
    const auto deadline = Clock::now() + length() + 2s;
    while (isPlaying() && Clock::now() < deadline)
        SDL_Delay(kPollMs);
    if (isPlaying()) {
        if (kind_ == Kind::Wave)
            Mix_HaltChannel(channel_);
        else
            Mix_HaltMusic();
    }
    poll();
    audio_.touch();
}

std::chrono::milliseconds SdlMediaPlayer::length() const
{
    if (kind_ == Kind::Music) {
        const double seconds = music_ ? Mix_MusicDuration(music_) : -1.0;
        // the synthesiser rings on for a few seconds after the last note
        return seconds > 0 ? std::chrono::milliseconds(static_cast<long long>(seconds * 1000)) + 5s
                           : std::chrono::milliseconds(10min);
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (chunk_ == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0)
        return 0ms;
    const long long frameBytes = static_cast<long long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return std::chrono::milliseconds(static_cast<long long>(chunk_->alen) * 1000 / (frameBytes * rate));
}

void SdlMediaPlayer::close()
{
    if (!isOpen_)
        return;
    poll();
    if (pending_) {
        pending_ = false;
        completion_ = Completion::Aborted;
    }
    release();
    isOpen_ = false;
    fileName_.clear();
    audio_.touch();
}

void SdlMediaPlayer::release()
{
    if (chunk_ != nullptr) {
        Mix_FreeChunk(chunk_); // also stops it on its channel
        chunk_ = nullptr;
    }
    channel_ = -1;
    if (music_ != nullptr) {
        if (audio_.musicOwner_ == this)
            audio_.musicOwner_ = nullptr;
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlMediaPlayer::interrupt()
{
    poll();
    if (pending_) {
        pending_ = false;
        completion_ = Completion::Aborted;
    }
    if (audio_.musicOwner_ == this)
        audio_.musicOwner_ = nullptr;
}

bool SdlMediaPlayer::isPlaying() const
{
    if (!audio_.isOpen())
        return false;
    if (kind_ == Kind::Wave)
        return chunk_ != nullptr && channel_ >= 0 && Mix_Playing(channel_) != 0 &&
               Mix_GetChunk(channel_) == chunk_;
    return music_ != nullptr && audio_.musicOwner_ == this && Mix_PlayingMusic() != 0;
}

void SdlMediaPlayer::poll() const
{
    if (pending_ && !isPlaying()) {
        pending_ = false;
        completion_ = Completion::Successful;
    }
}

MediaPlayer::Completion SdlMediaPlayer::completion() const
{
    poll();
    return completion_;
}

} // namespace pm
