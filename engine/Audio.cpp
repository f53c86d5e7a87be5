#include "engine/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/CurrentInstance.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WavFile.h"

namespace nf {

namespace {

constexpr int kBufferSamples = 1024;  // about 23 ms of latency: a hit still sounds with the frame that caused it
// Closing a device waits for its thread to finish the buffer it is on: headless nobody listens, so they are
// short (long ones made the wait at every exit most of a headless run's start-to-finish time).
constexpr int kHeadlessBufferSamples = 256;
constexpr int kChannels = Mixer::kChannels;
static_assert(kChannels <= 32, "the hold keeps one bit per channel");
constexpr int kMusicChannel = 0;
constexpr int kFirstEffectChannel = 1;  // every channel but the music's

int mixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * Mixer::kMaxVolume)); }

void mixInto(void* mixer, Uint8* buffer, int bytes) { static_cast<Mixer*>(mixer)->mix(buffer, bytes); }

}  // namespace

class Audio::Lock {
public:
    explicit Lock(const Audio& audio) : device_(audio.device_) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

Audio& Audio::current() { return CurrentInstance<Audio>::get(); }

Audio::Audio(bool headless) {
    CurrentInstance<Audio>::set(*this);
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kFrequency;
    wanted.format = Mixer::kFormat;
    wanted.channels = Mixer::kSpeakers;
    wanted.samples = headless ? kHeadlessBufferSamples : kBufferSamples;
    wanted.callback = mixInto;
    wanted.userdata = &mixer_;
    // No changes allowed: where the hardware plays another format, SDL converts behind the callback, so the
    // mixer always mixes in its own.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        Log::warn(std::string("cannot open the audio device (") + SDL_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

Audio::~Audio() {
    if (open_) {
        SDL_CloseAudioDevice(device_);  // its thread is done with the clips before they go
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    CurrentInstance<Audio>::clear(*this);
}

AudioClip::Data Audio::load(std::string_view name) const {
    AudioClip::Data data{std::string(name)};
    const auto path = Resources::assetPath("sounds/" + data.name + ".wav");
    // Silent, the game still times things by clip lengths: they come from the file either way.
    WavSound sound;
    std::string why;
    const std::optional<std::vector<char>> bytes = readFileBytes(path, maxWavBytes, why);
    if (!bytes) {
        Log::warn("sound '" + data.name + "' cannot be read from " + path.string() + ": " + why);
    } else if (readWav(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), open_, sound)) {
        data.samples = std::move(sound.samples);
        data.length = sound.seconds;
    } else {
        Log::warn("sound '" + data.name + "' cannot be loaded from " + path.string() + ": " + SDL_GetError());
    }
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
    if (!open_ || !clip.data_ || clip.data_->samples.empty() || mixVolume(volume) == 0) return;
    const auto& samples = clip.data_->samples;
    Lock lock(*this);
    const int channel = mixer_.firstFree(kFirstEffectChannel);
    if (channel < 0) return;
    mixer_.play(channel, samples.data(), std::uint32_t(samples.size()), mixVolume(volume), false);
    lastOneShot_.channel = channel;
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    Lock lock(*this);
    mixer_.setMasterVolume(muted ? 0 : Mixer::kMaxVolume);
}

void Audio::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!open_) return;
    Lock lock(*this);
    if (held) {
        heldChannels_ = 0;
        for (int channel = 0; channel < kChannels; ++channel) {
            if (!mixer_.playing(channel) || mixer_.paused(channel)) continue;
            mixer_.pause(channel);
            heldChannels_ |= std::uint32_t(1) << channel;
        }
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        if (heldChannels_ & (std::uint32_t(1) << channel)) mixer_.resume(channel);
    heldChannels_ = 0;
}

bool Audio::channelPaused(int channel) const {
    if (!open_) return false;
    Lock lock(*this);
    return mixer_.paused(channel);
}

bool Audio::channelPlaying(int channel) const {
    if (!open_) return false;
    Lock lock(*this);
    return mixer_.playing(channel);
}

std::uint32_t Audio::playMusic(const AudioClip& clip, float volume, bool loop) {
    ++musicTicket_;
    if (!open_) return musicTicket_;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);  // new music is not the music that was held
    Lock lock(*this);
    if (clip.data_ && !clip.data_->samples.empty()) {
        const auto& samples = clip.data_->samples;
        mixer_.play(kMusicChannel, samples.data(), std::uint32_t(samples.size()), mixVolume(volume), loop);
    } else {
        mixer_.halt(kMusicChannel);
    }
    return musicTicket_;
}

// Paused by whoever owns the music, it stays paused when the hold lets go; resumed during the hold, it goes
// on when the hold lets go.
void Audio::pauseMusic() {
    if (!open_) return;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);
    Lock lock(*this);
    mixer_.pause(kMusicChannel);
}

void Audio::resumeMusic() {
    if (!open_) return;
    Lock lock(*this);
    if (held_ && mixer_.paused(kMusicChannel))
        heldChannels_ |= std::uint32_t(1) << kMusicChannel;
    else
        mixer_.resume(kMusicChannel);
}

void Audio::stopMusic() {
    if (!open_) return;
    heldChannels_ &= ~(std::uint32_t(1) << kMusicChannel);
    Lock lock(*this);
    mixer_.halt(kMusicChannel);
}

bool Audio::musicPlaying() const {
    if (!open_) return false;
    Lock lock(*this);
    return mixer_.playing(kMusicChannel) && !mixer_.paused(kMusicChannel);
}

bool Audio::musicPaused() const { return channelPaused(kMusicChannel); }

float Audio::channelVolume(int channel) const {
    if (!open_ || channel < 0 || channel >= kChannels) return 0;
    Lock lock(*this);
    return float(mixer_.volume(channel)) / Mixer::kMaxVolume * float(mixer_.masterVolume()) / Mixer::kMaxVolume;
}

}  // namespace nf
