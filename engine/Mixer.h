// The game's own mixer: a fixed set of channels, each playing one sound, added up into every buffer the audio
// device asks for.
// - One format throughout: 44100 Hz, signed 16-bit, stereo; sounds are converted to it when they are loaded.
// - A channel sounds at its volume x the master volume / 128 (both 0..128), added to the others with
//   saturation, so loud overlaps clip instead of wrapping round.
// - A paused channel keeps its place and goes on from there; a looping channel starts over within the same
//   buffer; a channel whose sound has ended is free again.
// - Mixing allocates nothing and reads only the channels and the samples they point to, which must outlive
//   the play. The mixer does no locking: whoever shares it with the audio thread locks the device around it.
#pragma once
#include <SDL_audio.h>

#include <array>
#include <cstdint>

namespace nf {

class Mixer {
public:
    static constexpr int kFrequency = 44100;
    static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
    static constexpr int kSpeakers = 2;
    static constexpr int kBytesPerSecond = kFrequency * kSpeakers * 2;
    static constexpr int kMaxVolume = 128;
    static constexpr int kChannels = 32;  // bursts of explosions overlap; beyond this they are dropped

    // Starts `bytes` of samples in the mixer's format on the channel from their start, replacing what played.
    // An empty sound plays nothing.
    void play(int channel, const std::uint8_t* samples, std::uint32_t bytes, int volume, bool loop);
    void halt(int channel);
    void pause(int channel);  // a channel with nothing on it stays as it is
    void resume(int channel);
    void setMasterVolume(int volume);

    bool playing(int channel) const;  // a sound is on it, paused or not
    bool paused(int channel) const;   // a sound is on it and paused
    int volume(int channel) const;    // the last one it was given, kept after the sound ends
    int masterVolume() const { return master_; }
    std::uint32_t position(int channel) const;  // bytes of its sound played so far
    // The first channel from `first` on with nothing on it; -1 when all are busy.
    int firstFree(int first) const;

    // Fills the buffer with the sum of the channels that sound, and moves them on.
    void mix(std::uint8_t* buffer, int bytes);

private:
    struct Channel {
        const std::uint8_t* samples = nullptr;  // null: nothing on it
        std::uint32_t bytes = 0;
        std::uint32_t position = 0;
        int volume = kMaxVolume;
        bool loop = false;
        bool paused = false;
    };
    void mixChannel(Channel& channel, std::uint8_t* buffer, std::uint32_t bytes) const;
    static void stop(Channel& channel);  // frees it, keeping its volume
    static bool valid(int channel) { return channel >= 0 && channel < kChannels; }

    std::array<Channel, kChannels> channels_{};
    int master_ = kMaxVolume;
};

}  // namespace nf
