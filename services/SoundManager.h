// The game's sound effects and music: a limit on how many of one effect sound at once (each quieter than the
// last), and the player's mute and music preferences, kept in the store.
#pragma once
#include <string_view>

#include "core/StaticEvent.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"

namespace ZuvedeviRarav {

class SoundManager : public nf::Behaviour<SoundManager> {
public:
    struct Sound {
        Sound() = default;
        // A copy is a new effect with nothing of it playing yet.
        Sound(const Sound& o) : clip(o.clip) {}
        Sound& operator=(const Sound&) = delete;

        nf::AudioClip clip;
        int simultaneousPlayCount = 0;
    };

    enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

    static constexpr std::string_view MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr std::string_view MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;

    static inline nf::Ref<SoundManager> Instance;
    static inline StaticEvent<bool> MuteStatusChanged;   // with isMuted
    static inline StaticEvent<bool> MusicStatusChanged;  // with isOn

    SoundManager() = default;
    // Clones keep the settings and clips, never sounds in flight, the source found or the music state.
    SoundManager(const SoundManager& o);

    int maxSimultaneousSounds = 7;
    Sound button;
    Sound item;
    Sound bulletExplore;
    Sound ballExplore;
    Sound gameOver;
    Sound tick;
    Sound rewarded;
    Sound unlock;
    // Two pieces of the merge board became one of the next level / a merge did not take (soft, not a scold).
    Sound merge;
    Sound mergeFail;
    // Found on this object when first needed (and added when it has none); set it to use another.
    nf::Ref<nf::AudioSource> audioSource;
    PlayingState musicState = PlayingState::Stopped;

    // Gives each effect the clip of the same name from assets/sounds/.
    void LoadClips();

    nf::AudioSource& AudioSource();

    // Plays one of this service's own effects as a one-shot. At most maxSimultaneousSounds of one effect count
    // as playing (for 0.7 of its length); more are dropped. With autoScaleVolume the n-th at once plays at 1/n.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);

    bool IsMuted() const;
    void ToggleMute();
    // Silences effects and music alike; the limiter keeps counting.
    void SetMute(bool muted);

    // Playing and resuming do nothing while the player has the music off. Resuming checks it too, not only
    // the pause: whoever paused the music (an advertisement, the pause panel) must not bring back music the
    // player turned off meanwhile.
    void PlayMusic(Sound& music, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    bool IsMusicOff() const;
    void ToggleMusic();

    void awake() override;
    void start() override;

private:
    nf::Routine PlayLimited(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
};

}  // namespace ZuvedeviRarav
