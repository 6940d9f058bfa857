#include "services/SdlMediaPlayer.h"
#include "media/WaveLength.h"

// The SDL headers give the types and constants only: the libraries are
// loaded when the first sound is to play (see sdlLoaded below).
#include <SDL.h>
#include <SDL_mixer.h>

#include <malloc.h>

#include <dlfcn.h>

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

// SDL_mixer with SDL and the codec and synthesiser libraries it needs is
// some forty shared libraries and several MiB of memory. A pet that is never
// asked to make a sound need not carry them, and start-up need not wait for
// them: they are loaded at the first sound, and stay.
#define POCKETMIN_SDL_FUNCTIONS(F)                                                                 \
    F(SDL_SetHint) F(SDL_InitSubSystem) F(SDL_QuitSubSystem) F(SDL_RWFromFile) F(SDL_Delay)          \
    F(SDL_GetError) F(Mix_Init) F(Mix_Quit) F(Mix_SetSoundFonts) F(Mix_OpenAudio) F(Mix_CloseAudio) \
    F(Mix_AllocateChannels) F(Mix_Playing) F(Mix_PlayingMusic) F(Mix_HaltChannel) F(Mix_HaltMusic) \
    F(Mix_LoadWAV_RW) F(Mix_LoadMUS) F(Mix_FreeChunk) F(Mix_FreeMusic) F(Mix_PlayChannelTimed)    \
    F(Mix_PlayMusic) F(Mix_MusicDuration) F(Mix_QuerySpec) F(Mix_GetChunk)

struct SdlFunctions {
#define POCKETMIN_SDL_POINTER(name) decltype(&::name) name = nullptr;
    POCKETMIN_SDL_FUNCTIONS(POCKETMIN_SDL_POINTER)
#undef POCKETMIN_SDL_POINTER
};

SdlFunctions sdlFunctions;

// Loads SDL_mixer (and with it SDL) once; false when it cannot be had, and
// then the program is silent, as on a machine without a sound device.
bool sdlLoaded()
{
    static const bool loaded = [] {
        void* mixer = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (mixer == nullptr)
            return false;
        bool all = true;
#define POCKETMIN_SDL_RESOLVE(name)                                                                \
    sdlFunctions.name = reinterpret_cast<decltype(&::name)>(::dlsym(mixer, #name));                \
    all = all && sdlFunctions.name != nullptr;
        POCKETMIN_SDL_FUNCTIONS(POCKETMIN_SDL_RESOLVE)
#undef POCKETMIN_SDL_RESOLVE
        return all;
    }();
    return loaded;
}

// Every call below runs only after acquire() has loaded the libraries.
const SdlFunctions& sdl()
{
    return sdlFunctions;
}

std::string mixerError()
{
    const char* text = sdl().SDL_GetError();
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
    if (silent_)
        return false;
    // A machine without audio fails every time, and each attempt costs time
    // and complaints on the console: try again only now and then.
    if (failedAt_ && Clock::now() - *failedAt_ < retryAfter)
        return false;

    if (!sdlLoaded()) {
        failedAt_ = Clock::now();
        return false;
    }
    sdl().SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Pocketmin");
    // Left to itself SDL takes SIGINT and SIGTERM for its own event queue,
    // which nobody here reads: the program handles them itself.
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failedAt_ = Clock::now();
        return false;
    }
    sdl().Mix_Init(MIX_INIT_MID); // without it the waves still play; the march will not load
    const char* fonts = std::getenv("SDL_SOUNDFONTS");
    if ((fonts == nullptr || *fonts == '\0') && fileExists(kSoundFont))
        sdl().Mix_SetSoundFonts(kSoundFont);
    if (sdl().Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        sdl().Mix_Quit();
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failedAt_ = Clock::now();
        return false;
    }
    sdl().Mix_AllocateChannels(kChannels);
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

void SdlAudio::setSilent(bool silent)
{
    silent_ = silent;
    if (silent)
        closeDevice();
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
    return open_ && (sdl().Mix_Playing(-1) > 0 || sdl().Mix_PlayingMusic() != 0);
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
    sdl().Mix_HaltChannel(-1);
    sdl().Mix_HaltMusic();
    sdl().Mix_CloseAudio();
    sdl().Mix_Quit();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    musicOwner_ = nullptr;
    open_ = false;
    // The sounds were large and are gone: give their memory back rather than
    // keep it for sounds that may not come for hours.
    ::malloc_trim(0);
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
        SDL_RWops* file = sdl().SDL_RWFromFile(fileName_.c_str(), "rb");
        if (file == nullptr)
            throw DeviceError(mixerError()); // SDL's "Couldn't open ..."
        chunk_ = sdl().Mix_LoadWAV_RW(file, 1);
        if (chunk_ == nullptr)
            throw DeviceError(mixerError());
    } else {
        music_ = sdl().Mix_LoadMUS(fileName_.c_str());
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
            sdl().Mix_HaltChannel(channel_);
        channel_ = sdl().Mix_PlayChannelTimed(-1, chunk_, 0, -1);
        if (channel_ < 0) {
            if (notify_)
                completion_ = Completion::Failure;
            throw DeviceError(mixerError());
        }
    } else {
        if (audio_.musicOwner_ != nullptr && audio_.musicOwner_ != this)
            audio_.musicOwner_->interrupt();
        if (sdl().Mix_PlayMusic(music_, 1) != 0) {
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
        sdl().SDL_Delay(kPollMs);
    if (isPlaying()) {
        if (kind_ == Kind::Wave)
            sdl().Mix_HaltChannel(channel_);
        else
            sdl().Mix_HaltMusic();
    }
    poll();
    audio_.touch();
}

std::chrono::milliseconds SdlMediaPlayer::length() const
{
    if (kind_ == Kind::Music) {
        const double seconds = music_ ? sdl().Mix_MusicDuration(music_) : -1.0;
        // the synthesiser rings on for a few seconds after the last note
        return seconds > 0 ? std::chrono::milliseconds(static_cast<long long>(seconds * 1000)) + 5s
                           : std::chrono::milliseconds(10min);
    }
    if (chunk_ == nullptr)
        return isOpen_ ? waveFileLength(fileName_).value_or(0ms) : 0ms;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (sdl().Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0)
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
        sdl().Mix_FreeChunk(chunk_); // also stops it on its channel
        chunk_ = nullptr;
    }
    channel_ = -1;
    if (music_ != nullptr) {
        if (audio_.musicOwner_ == this)
            audio_.musicOwner_ = nullptr;
        sdl().Mix_FreeMusic(music_);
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
        return chunk_ != nullptr && channel_ >= 0 && sdl().Mix_Playing(channel_) != 0 &&
               sdl().Mix_GetChunk(channel_) == chunk_;
    return music_ != nullptr && audio_.musicOwner_ == this && sdl().Mix_PlayingMusic() != 0;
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
