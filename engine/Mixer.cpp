/*
 * Keeps the play state of each channel and turns it into sound on demand. play() fills a channel;
 * mix() clears the buffer and has mixChannel() add each sounding channel and advance it, until
 * stop() frees it at its end. The samples pointer alone tells whether a channel is taken.
 */
#include "engine/Mixer.h"

#include <algorithm>
#include <cstring>

namespace nf {

void Mixer::play(int channel, const std::uint8_t* samples, std::uint32_t bytes, int volume, bool loop) {
    if (!valid(channel)) return;
    Channel& c = channels_[channel];
    // Set before the test for an empty sound, so a play that only halts the channel still changes
    // its volume.
    c.volume = std::clamp(volume, 0, kMaxVolume);
    // Whole frames only, so that a loop never starts over between the two speakers of a frame.
    bytes -= bytes % (kSpeakers * 2);
    // Cut to whole frames of 4 bytes, 10 bytes have become 8, and 3 have become 0, which halts the
    // channel.
    if (!samples || bytes == 0) {
        halt(channel);
        return;
    }
    c.samples = samples;
    c.bytes = bytes;
    c.position = 0;
    c.loop = loop;
    c.paused = false;
}

void Mixer::halt(int channel) {
    if (valid(channel)) stop(channels_[channel]);
}

void Mixer::pause(int channel) {
    if (playing(channel)) channels_[channel].paused = true;
}

void Mixer::resume(int channel) {
    if (valid(channel)) channels_[channel].paused = false;
}

void Mixer::setMasterVolume(int volume) { master_ = std::clamp(volume, 0, kMaxVolume); }

bool Mixer::playing(int channel) const { return valid(channel) && channels_[channel].samples; }

bool Mixer::paused(int channel) const { return playing(channel) && channels_[channel].paused; }

int Mixer::volume(int channel) const { return valid(channel) ? channels_[channel].volume : 0; }

std::uint32_t Mixer::position(int channel) const { return valid(channel) ? channels_[channel].position : 0; }

int Mixer::firstFree(int first) const {
    for (int channel = std::max(first, 0); channel < kChannels; ++channel)
        if (!channels_[channel].samples) return channel;
    return -1;
}

void Mixer::mix(std::uint8_t* buffer, int bytes) {
    std::memset(buffer, 0, std::size_t(bytes));  // silence in signed samples
    for (Channel& channel : channels_)
        if (channel.samples && !channel.paused) mixChannel(channel, buffer, std::uint32_t(bytes));
}

void Mixer::stop(Channel& c) {
    c.samples = nullptr;
    c.bytes = c.position = 0;
    c.loop = c.paused = false;
}

void Mixer::mixChannel(Channel& c, std::uint8_t* buffer, std::uint32_t bytes) const {
    // Integer division rounds down: 64 at master 64 gives 32, but 1 at master 64 gives 0.
    const int volume = c.volume * master_ / kMaxVolume;
    for (std::uint32_t done = 0; done < bytes && c.samples;) {
        // Up to the end of the buffer or the sound, whichever is nearer: a 400-byte loop at
        // position 300 fills 1000 bytes in parts of 100, 400, 400 and 100.
        const std::uint32_t part = std::min(bytes - done, c.bytes - c.position);
        // A silent channel still moves on, so that it ends when it would have been heard to.
        if (volume > 0) SDL_MixAudioFormat(buffer + done, c.samples + c.position, kFormat, part, volume);
        done += part;
        c.position += part;
        if (c.position < c.bytes) continue;
        if (c.loop)
            c.position = 0;
        else
            stop(c);
    }
}

}  // namespace nf
