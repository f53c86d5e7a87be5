// The mixer: opens the audio device once, loads the sound effects by name and keeps them, plays one-shots on
// free channels and one music stream on a channel of its own. Without a device every call is a quiet no-op.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/Mixer.h"

namespace nf {

class Audio {
public:
    static Audio& current();

    // Headless runs play into SDL's dummy device: the mixer and every volume work, nothing is heard.
    explicit Audio(bool headless = false);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool hasDevice() const { return open_; }

    // The effects are short, the longest under 150 KiB; 16 MiB is a minute and a half of CD-quality stereo.
    static constexpr std::size_t maxWavBytes = 16 * 1024 * 1024;

    // assets/sounds/<name>.wav, loaded on first use. A missing, broken or oversized file logs once and gives a
    // silent clip.
    // Without a device the length still comes from the file.
    AudioClip clip(std::string_view name);

    // Plays at volume (0..1 of full) on a free channel; when every channel is busy the sound is dropped.
    void playOneShot(const AudioClip& clip, float volume);

    // Held, the sounds playing (the music included) stand where they are and go on from there when let go;
    // sounds asked for while held play at once, and what was paused before stays paused. Mute is apart.
    void setHeld(bool held);
    bool held() const { return held_; }
    bool channelPaused(int channel) const;   // false without a device or when nothing plays on it
    bool channelPlaying(int channel) const;  // a sound is on it, paused or not; false without a device

    // Silences everything, the music included, while the game goes on asking for sounds.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // The one music stream: playing replaces what was on it. The ticket names this playing, so that whoever
    // started it can tell whether the stream is still theirs.
    std::uint32_t playMusic(const AudioClip& clip, float volume, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    bool musicPlaying() const;  // sounding: started, not paused, not over
    bool musicPaused() const;
    std::uint32_t musicTicket() const { return musicTicket_; }

    // What the game asked for last, whether or not it sounded (channel -1 when it did not).
    struct OneShot {
        AudioClip clip;
        float volume = 0;
        int channel = -1;
    };
    const OneShot& lastOneShot() const { return lastOneShot_; }
    std::uint64_t oneShotCount() const { return oneShots_; }
    // How loud the channel plays now, 0..1 of full, with the mute applied; 0 without a device.
    float channelVolume(int channel) const;

private:
    AudioClip::Data load(std::string_view name) const;
    // Every touch of the mixer from the game's side happens under this, as the device's thread mixes.
    class Lock;

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, AudioClip::Data, std::less<>> clips_;
    OneShot lastOneShot_;
    std::uint64_t oneShots_ = 0;
    std::uint32_t musicTicket_ = 0;
    std::uint32_t heldChannels_ = 0;  // one bit per channel the hold paused
    bool open_ = false;
    bool muted_ = false;
    bool held_ = false;
};

}  // namespace nf
