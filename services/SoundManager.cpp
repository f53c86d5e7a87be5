#include "services/SoundManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

namespace {
// How long a one-shot counts against the limit, as a share of its length: the tail is quiet enough to overlap.
constexpr float kCountedShare = 0.7f;

// Holds one place in an effect's count for as long as it lives. It lives in the routine's frame, so the place
// is given back however the routine ends: it returns, it is stopped, or its object goes away.
class PlayingSlot {
public:
    explicit PlayingSlot(int& count) : count_(count) { ++count_; }
    ~PlayingSlot() { --count_; }
    PlayingSlot(const PlayingSlot&) = delete;
    PlayingSlot& operator=(const PlayingSlot&) = delete;

private:
    int& count_;
};

nf::Store& store() { return nf::Runtime::current().store; }
}  // namespace

SoundManager::SoundManager(const SoundManager& o)
    : nf::Behaviour<SoundManager>(o),
      maxSimultaneousSounds(o.maxSimultaneousSounds),
      button(o.button),
      item(o.item),
      bulletExplore(o.bulletExplore),
      ballExplore(o.ballExplore),
      gameOver(o.gameOver),
      tick(o.tick),
      rewarded(o.rewarded),
      unlock(o.unlock),
      merge(o.merge),
      mergeFail(o.mergeFail) {}

void SoundManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

void SoundManager::start() { SetMute(IsMuted()); }

void SoundManager::LoadClips() {
    nf::Audio& audio = nf::Audio::current();
    button.clip = audio.clip("button");
    item.clip = audio.clip("item");
    bulletExplore.clip = audio.clip("bulletExplore");
    ballExplore.clip = audio.clip("ballExplore");
    gameOver.clip = audio.clip("gameOver");
    tick.clip = audio.clip("tick");
    rewarded.clip = audio.clip("rewarded");
    unlock.clip = audio.clip("unlock");
    merge.clip = audio.clip("merge");
    mergeFail.clip = audio.clip("mergeFail");
}

nf::AudioSource& SoundManager::AudioSource() {
    if (!audioSource) {
        nf::AudioSource* own = getComponent<nf::AudioSource>();
        audioSource = own ? own : &gameObject().addComponent<nf::AudioSource>();
    }
    return *audioSource;
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    // A routine cannot run on a switched-off object; drop the sound quietly instead of logging every hit.
    if (!gameObject().activeInHierarchy()) return;
    startRoutine(PlayLimited(sound, autoScaleVolume, maxVolumeScale));
}

nf::Routine SoundManager::PlayLimited(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    const PlayingSlot slot(sound.simultaneousPlayCount);
    float scale = maxVolumeScale;
    if (autoScaleVolume && sound.simultaneousPlayCount > 0) scale = maxVolumeScale / float(sound.simultaneousPlayCount);
    AudioSource().playOneShot(sound.clip, scale);
    co_await nf::seconds(sound.clip.length() * kCountedShare);
}

bool SoundManager::IsMuted() const { return store().getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }

void SoundManager::ToggleMute() {
    const bool muted = !IsMuted();
    store().setInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
    MuteStatusChanged.raise(muted);
    SetMute(muted);
}

// The source's own mute is read only when a sound starts, so music begun while muted would stay silent after
// unmuting; the game-wide mute silences and restores everything at once.
void SoundManager::SetMute(bool muted) { nf::Audio::current().setMuted(muted); }

void SoundManager::PlayMusic(Sound& music, bool loop) {
    if (IsMusicOff()) return;
    nf::AudioSource& source = AudioSource();
    source.clip = music.clip;
    source.loop = loop;
    source.play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    nf::Audio::current().pauseMusic();
    musicState = PlayingState::Paused;
}

// Whoever paused the music (an advertisement, say) may resume it only if the player has not turned it off meanwhile.
void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused || IsMusicOff()) return;
    nf::Audio::current().resumeMusic();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    AudioSource().stop();
    musicState = PlayingState::Stopped;
}

bool SoundManager::IsMusicOff() const { return store().getInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF; }

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        store().setInt(MUSIC_PREF_KEY, MUSIC_ON);
        ResumeMusic();
        MusicStatusChanged.raise(true);
    } else {
        store().setInt(MUSIC_PREF_KEY, MUSIC_OFF);
        PauseMusic();
        MusicStatusChanged.raise(false);
    }
}

}  // namespace ZuvedeviRarav
