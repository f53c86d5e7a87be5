#include "engine/AudioSource.h"

#include "engine/Audio.h"

namespace nf {

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour<AudioSource>(o), volume(o.volume), mute(o.mute), clip(o.clip), loop(o.loop) {}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) const {
    Audio::current().playOneShot(oneShot, mute ? 0 : volume * volumeScale);
}

void AudioSource::play() { musicTicket_ = Audio::current().playMusic(clip, mute ? 0 : volume, loop); }

void AudioSource::stop() {
    if (ownsStream()) Audio::current().stopMusic();
}

bool AudioSource::isPlaying() const { return ownsStream() && Audio::current().musicPlaying(); }

// Like a sound that belongs to the object: it ends when the object is switched off or a scene unloads it.
void AudioSource::onDisable() { stop(); }

bool AudioSource::ownsStream() const { return musicTicket_ != 0 && musicTicket_ == Audio::current().musicTicket(); }

}  // namespace nf
