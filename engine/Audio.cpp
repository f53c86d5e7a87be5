#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace nf {

namespace {

Audio* g_current = nullptr;

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // about 23 ms of latency: a hit still sounds with the frame that caused it
// Closing a device waits two of its buffers for them to drain: headless nobody listens, so they are short
// (a 46 ms wait at every exit was most of a headless run's start-to-finish time).
constexpr int kHeadlessChunkSize = 256;
constexpr int kChannels = 32;     // bursts of explosions overlap; beyond this they are dropped
static_assert(kChannels <= 32, "the hold keeps one bit per channel");
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;  // every channel but the music's

int mixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Mix_Pause marks a channel paused with the current tick count, so a pause at tick 0 would be lost: sounds
// start from SDL's first tick on. SDL's ticks start with the audio, and the first sound comes frames later,
// so this seldom waits (opening the audio used to wait here, a millisecond of every start).
int play(int channel, Mix_Chunk* chunk, int loops) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return Mix_PlayChannel(channel, chunk, loops);
}

int bytesPerSecond(int frequency, int channels, Uint16 format) {
    return frequency * channels * int(SDL_AUDIO_BITSIZE(format) / 8);
}

}  // namespace

Audio& Audio::current() { return *g_current; }

Audio::Audio(bool headless) {
    g_current = this;
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, headless ? kHeadlessChunkSize : kChunkSize) != 0) {
        Log::warn(std::string("cannot open the audio device (") + Mix_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The device may have settled on another rate or layout; clip lengths are measured in what it plays.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    bytesPerSecond_ = bytesPerSecond(frequency, channels, format);
    Mix_AllocateChannels(kChannels);
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectsGroup);
}

Audio::~Audio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, data] : clips_)
            if (data.chunk) Mix_FreeChunk(data.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (g_current == this) g_current = nullptr;
}

AudioClip::Data Audio::load(std::string_view name) const {
    AudioClip::Data data{std::string(name)};
    const auto path = Resources::assetPath("sounds/" + data.name + ".wav");
    bool loaded = false;
    if (open_) {
        data.chunk = Mix_LoadWAV(path.c_str());
        loaded = data.chunk != nullptr;
        if (loaded) data.length = float(data.chunk->alen) / float(bytesPerSecond_);
    } else {
        // Silent, but game logic still times things by clip lengths: read them from the file.
        SDL_AudioSpec wav;
        Uint8* samples = nullptr;
        Uint32 bytes = 0;
        loaded = SDL_LoadWAV(path.c_str(), &wav, &samples, &bytes) != nullptr;
        if (loaded) {
            data.length = float(bytes) / float(bytesPerSecond(wav.freq, wav.channels, wav.format));
            SDL_FreeWAV(samples);
        }
    }
    if (!loaded) Log::warn("sound '" + data.name + "' cannot be loaded from " + path.string() + ": " + SDL_GetError());
    return data;
}

AudioClip Audio::clip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) it = clips_.emplace(std::string(name), load(name)).first;
    return AudioClip(&it->second);
}

void Audio::playOneShot(const AudioClip& clip, float volume) {
    ++oneShots_;
    lastOneShot_ = {clip, volume, -1};
    if (!clip.data_ || !clip.data_->chunk || mixVolume(volume) == 0) return;
    const int channel = Mix_GroupAvailable(kEffectsGroup);
    if (channel < 0) return;
    // Set while the channel is idle, so the mixer never plays a buffer of this sound at the last one's volume.
    Mix_Volume(channel, mixVolume(volume));
    if (play(channel, clip.data_->chunk, 0) >= 0) lastOneShot_.channel = channel;
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    if (open_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void Audio::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!open_) return;
    if (held) {
        heldChannels_ = 0;
        for (int channel = 0; channel < kChannels; ++channel) {
            if (!Mix_Playing(channel) || Mix_Paused(channel)) continue;
            Mix_Pause(channel);
            heldChannels_ |= std::uint32_t(1) << channel;
        }
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        if (heldChannels_ & (std::uint32_t(1) << channel)) Mix_Resume(channel);
    heldChannels_ = 0;
}

bool Audio::channelPaused(int channel) const {
    return open_ && channel >= 0 && channel < kChannels && Mix_Playing(channel) && Mix_Paused(channel);
}

std::uint32_t Audio::playMusic(const AudioClip& clip, float volume, bool loop) {
    ++musicTicket_;
    if (!open_) return musicTicket_;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);  // new music is not the music that was held
    Mix_HaltChannel(kMusicChannel);
    if (clip.data_ && clip.data_->chunk) {
        Mix_Volume(kMusicChannel, mixVolume(volume));
        play(kMusicChannel, clip.data_->chunk, loop ? -1 : 0);
    }
    return musicTicket_;
}

// Paused by whoever owns the music, it stays paused when the hold lets go; resumed during the hold, it goes
// on when the hold lets go.
void Audio::pauseMusic() {
    if (!open_) return;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);
    Mix_Pause(kMusicChannel);
}

void Audio::resumeMusic() {
    if (!open_) return;
    if (held_ && Mix_Playing(kMusicChannel) && Mix_Paused(kMusicChannel))
        heldChannels_ |= std::uint32_t(1) << kMusicChannel;
    else
        Mix_Resume(kMusicChannel);
}

void Audio::stopMusic() {
    if (!open_) return;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);
    Mix_HaltChannel(kMusicChannel);
}

bool Audio::musicPlaying() const { return open_ && Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel); }

bool Audio::musicPaused() const { return open_ && Mix_Playing(kMusicChannel) && Mix_Paused(kMusicChannel); }

float Audio::channelVolume(int channel) const {
    if (!open_ || channel < 0 || channel >= kChannels) return 0;
    return float(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME * float(Mix_MasterVolume(-1)) / MIX_MAX_VOLUME;
}

}  // namespace nf
