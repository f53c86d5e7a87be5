// Plays sounds for its object through the mixer: one-shots at its volume, and its clip on the music stream.
#pragma once
#include <cstdint>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace nf {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // Clones keep the settings; the stream stays with whoever played it.
    AudioSource(const AudioSource& o);

    // Read when a sound starts; changing them leaves a sound that is already playing as it is.
    float volume = 1;
    bool mute = false;  // this source only; the game-wide mute is Audio::setMuted
    AudioClip clip;     // what play() puts on the music stream
    bool loop = false;

    // At volume × volumeScale of full.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1) const;

    void play();
    // Stops the stream only while it is still this source's; another source may have taken it since.
    void stop();
    bool isPlaying() const;

    void onDisable() override;

private:
    bool ownsStream() const;

    std::uint32_t musicTicket_ = 0;
};

}  // namespace nf
