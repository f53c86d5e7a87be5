// The sound service on the headless runtime's silent audio device: how many of one effect sound at once and
// how loud, when they count no longer, that stopping a play early gives its place back, and the mute and music
// preferences with the music's states.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "services/SoundManager.h"
#include "tests/TestRuntime.h"

namespace ZuvedeviRarav {
namespace {

using State = SoundManager::PlayingState;

// Drives SoundManager on the test runtime's own clock, store and audio. A stored preference has to
// be in place before startService, whose single frame lets the service apply it. Requests then go
// through play, which recognises a dropped one by the one-shot count standing still, while heard
// reads the channel behind the last shot. Game time moves only through frames, so a play keeps its
// place in the count until enough frames have run or its routine is stopped.
class SoundManagerTest : public nf::test::RuntimeTest {
protected:
    // Placed and started as the game scene does: its first-frame hook has applied the stored mute.
    SoundManager& startService() {
        SoundManager& sounds = world().create("Sounds").addComponent<SoundManager>();
        sounds.LoadClips();
        frames(1);
        return sounds;
    }
    // Asks for the sound and tells the volume scale it was played at, or nothing when it was dropped.
    std::optional<float> play(SoundManager& sounds, SoundManager::Sound& sound, bool autoScale = true,
                              float maxScale = 1) {
        // The count is compared because lastOneShot would still show the previous shot after a
        // dropped request.
        const auto before = audio().oneShotCount();
        sounds.PlaySound(sound, autoScale, maxScale);
        if (audio().oneShotCount() == before) return std::nullopt;
        EXPECT_EQ(audio().lastOneShot().clip, sound.clip);
        return audio().lastOneShot().volume;
    }
    // How loud the last one-shot is heard, mute included.
    float heard() {
        const int channel = audio().lastOneShot().channel;
        // A negative channel number means there is no channel to ask, which is taken as silence.
        return channel < 0 ? 0 : audio().channelVolume(channel);
    }
    nf::Store& store() { return runtime->store; }
    nf::Audio& audio() { return runtime->audio; }
};

TEST_F(SoundManagerTest, SevenOfOneEffectSoundAtOnceEachQuieterAndTheEighthIsDropped) {
    struct Case {
        bool autoScale;
        float maxScale;
    };
    // With scaling the n-th play gets maxScale / n, so under 0.5 the second is 0.25 and the fifth
    // 0.1. Without it all seven get 0.5.
    const Case cases[] = {{true, 1}, {true, 0.5f}, {false, 0.5f}};
    SoundManager& sounds = startService();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.autoScale ? "scaled" : "unscaled") << " up to " << c.maxScale);
        frames(60);  // the previous case's plays are over
        for (int n = 1; n <= 7; ++n) {
            const float expected = c.autoScale ? c.maxScale / float(n) : c.maxScale;
            const auto scale = play(sounds, sounds.ballExplore, c.autoScale, c.maxScale);
            ASSERT_TRUE(scale) << "play " << n;
            EXPECT_FLOAT_EQ(*scale, expected) << "play " << n;
            if (audio().hasDevice()) {
                EXPECT_NEAR(heard(), expected, 1.0f / 128) << "play " << n;
            }
        }
        // The dropped eighth request must not raise the count either, so it stays at 7.
        EXPECT_EQ(play(sounds, sounds.ballExplore, c.autoScale, c.maxScale), std::nullopt);
        EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 7);
    }
}

TEST_F(SoundManagerTest, APlayCountsForSevenTenthsOfItsClip) {
    SoundManager& sounds = startService();
    // Seconds of game time for which a play holds its place: a clip of 0.2 s would hold it for
    // 0.14 s.
    const float counted = sounds.ballExplore.clip.length() * 0.7f;
    ASSERT_GT(counted, 0);
    // Eight requests within one frame: the last is dropped, and the other seven start together.
    for (int n = 0; n < 8; ++n) sounds.PlaySound(sounds.ballExplore);
    const double started = runtime->clock.gameTime;
    // The bound of ten seconds ends the loop if the count never falls, and the upper limit below
    // then fails.
    while (sounds.ballExplore.simultaneousPlayCount > 0 && runtime->clock.gameTime < started + 10) {
        EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 7) << "all seven end together";
        frames(1);
    }
    const double counting = runtime->clock.gameTime - started;
    // The count is looked at once per frame, so the measured time may run over by up to one frame
    // but must not fall short. The 1e-6 absorbs rounding between the float length and the double
    // clock.
    EXPECT_GE(counting + 1e-6, counted);
    EXPECT_LT(counting, counted + nf::Clock::headlessFrameTime + 1e-6);
    EXPECT_EQ(play(sounds, sounds.ballExplore), 1.0f) << "the next one is the only one again";
}

TEST_F(SoundManagerTest, TheLimitIsPerEffect) {
    SoundManager& sounds = startService();
    for (int n = 0; n < 7; ++n) sounds.PlaySound(sounds.ballExplore);
    EXPECT_EQ(play(sounds, sounds.ballExplore), std::nullopt);
    // bulletExplore starts at full volume although ballExplore is full, because each Sound carries
    // its own count.
    EXPECT_EQ(play(sounds, sounds.bulletExplore), 1.0f);
    EXPECT_EQ(play(sounds, sounds.bulletExplore), 0.5f);
    EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 7);
    EXPECT_EQ(sounds.bulletExplore.simultaneousPlayCount, 2);
}

TEST_F(SoundManagerTest, MutedPlaysAreSilentButStillCount) {
    // Stored before the service starts, since the preference is read during start-up.
    store().setInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
    SoundManager& sounds = startService();
    for (int n = 1; n <= 7; ++n) {
        // The requested scale still falls as 1 / n while muted; silence shows only in the channel
        // volume.
        EXPECT_EQ(play(sounds, sounds.ballExplore), 1.0f / float(n));
        EXPECT_EQ(heard(), 0);
    }
    EXPECT_EQ(play(sounds, sounds.ballExplore), std::nullopt);
    EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 7);
}

TEST_F(SoundManagerTest, AStoppedPlayGivesItsPlaceBack) {
    struct Case {
        const char* name;
        std::function<void(SoundManager&)> stop;
        bool switchedOff;
    };
    const Case cases[] = {
        {"object switched off", [](SoundManager& s) { s.gameObject().setActive(false); }, true},
        {"routines stopped", [](SoundManager& s) { s.stopAllRoutines(); }, false},
    };
    SoundManager& sounds = startService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 7; ++n) sounds.PlaySound(sounds.ballExplore);
        c.stop(sounds);
        // No frame runs between the stop and this check, so the places must come back as part of
        // the stop itself.
        EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 0);
        if (c.switchedOff) {
            nf::Log::Capture log;
            EXPECT_EQ(play(sounds, sounds.ballExplore), std::nullopt) << "nothing plays while switched off";
            EXPECT_TRUE(log.lines.empty()) << "and no line per request";
            sounds.gameObject().setActive(true);
        }
        EXPECT_EQ(play(sounds, sounds.ballExplore), 1.0f);
        frames(60);
        // The new play has run out by now. If the seven stopped plays lowered the count a second
        // time, it would not be 0 here.
        EXPECT_EQ(sounds.ballExplore.simultaneousPlayCount, 0);
    }
}

TEST_F(SoundManagerTest, TheMutePreferenceIsAppliedAtStartAndToggles) {
    struct Case {
        const char* name;
        std::function<void(nf::Store&)> stored;
        bool muted;
        int warnings;
    };
    // A value of the wrong kind is treated like nothing stored: un-muted, but with one warning
    // that names the key.
    const Case cases[] = {
        {"nothing stored", [](nf::Store&) {}, false, 0},
        {"un-muted", [](nf::Store& s) { s.setInt(SoundManager::MUTE_PREF_KEY, SoundManager::UN_MUTED); }, false, 0},
        {"muted", [](nf::Store& s) { s.setInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED); }, true, 0},
        {"a string", [](nf::Store& s) { s.setString(SoundManager::MUTE_PREF_KEY, "on"); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so what the previous case left in it has to go first.
        store().deleteAll();
        c.stored(store());
        // Audio starts in the opposite state, so the check below passes only if the service really
        // sets it, for un-muted too.
        audio().setMuted(!c.muted);
        nf::Log::Capture log;
        SoundManager& sounds = startService();
        EXPECT_EQ(sounds.IsMuted(), c.muted);
        EXPECT_EQ(audio().muted(), c.muted);
        EXPECT_EQ(log.count(SoundManager::MUTE_PREF_KEY), c.warnings);

        std::vector<bool> heardEvents;
        // The event belongs to the class, not to one service, and the handler refers to
        // heardEvents, so it must be removed before this pass of the loop ends.
        const auto token = SoundManager::MuteStatusChanged.add([&](bool muted) {
            EXPECT_EQ(audio().muted(), !muted) << "announced before it takes effect";
            heardEvents.push_back(muted);
        });
        sounds.ToggleMute();
        sounds.ToggleMute();
        SoundManager::MuteStatusChanged.remove(token);
        // Two toggles announce the opposite state and then the first one again: a muted start
        // gives false, true.
        EXPECT_EQ(heardEvents, (std::vector<bool>{!c.muted, c.muted}));
        // The toggles write the preference, so even the case with nothing stored now holds
        // UN_MUTED.
        EXPECT_EQ(store().getInt(SoundManager::MUTE_PREF_KEY, -1),
                  c.muted ? SoundManager::MUTED : SoundManager::UN_MUTED);
        EXPECT_EQ(audio().muted(), c.muted);
        // Removed at once, so that the next case does not start a second service beside this one.
        world().destroyImmediate(sounds.gameObject());
    }
}

TEST_F(SoundManagerTest, MusicFollowsItsStatesAndThePlayersMusicPreference) {
    enum class Op { Play, Pause, Resume, Stop, Toggle, Mute };
    struct Step {
        Op op;
        State state;
        bool sounding;  // the stream is heard: playing, not paused, not muted
        int storedPreference;
        std::vector<bool> events;  // MusicStatusChanged
    };
    constexpr int on = SoundManager::MUSIC_ON, off = SoundManager::MUSIC_OFF;
    // The steps run on one service, so each row starts from the state the row above left.
    // Switching the preference off pauses playing music, and while it is off Play and Resume
    // change nothing. Switching it on again resumes paused music but leaves stopped music stopped.
    const Step steps[] = {
        {Op::Pause, State::Stopped, false, on, {}},
        {Op::Resume, State::Stopped, false, on, {}},
        {Op::Play, State::Playing, true, on, {}},
        {Op::Resume, State::Playing, true, on, {}},
        {Op::Pause, State::Paused, false, on, {}},
        {Op::Pause, State::Paused, false, on, {}},
        {Op::Resume, State::Playing, true, on, {}},
        {Op::Toggle, State::Paused, false, off, {false}},
        {Op::Play, State::Paused, false, off, {}},
        {Op::Resume, State::Paused, false, off, {}},
        {Op::Stop, State::Stopped, false, off, {}},
        {Op::Play, State::Stopped, false, off, {}},
        {Op::Toggle, State::Stopped, false, on, {true}},
        {Op::Play, State::Playing, true, on, {}},
        {Op::Mute, State::Playing, false, on, {}},
        {Op::Mute, State::Playing, true, on, {}},
        {Op::Toggle, State::Paused, false, off, {false}},
        {Op::Toggle, State::Playing, true, on, {true}},
        {Op::Stop, State::Stopped, false, on, {}},
        {Op::Stop, State::Stopped, false, on, {}},
    };
    SoundManager& sounds = startService();
    EXPECT_EQ(sounds.musicState, State::Stopped);
    EXPECT_FALSE(sounds.IsMusicOff()) << "on when nothing is stored";
    std::vector<bool> events;
    const auto token = SoundManager::MusicStatusChanged.add([&](bool isOn) { events.push_back(isOn); });
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        // Emptied before each step, so an empty list in the table means that this call must
        // announce nothing.
        events.clear();
        switch (s.op) {
            case Op::Play: sounds.PlayMusic(sounds.tick); break;
            case Op::Pause: sounds.PauseMusic(); break;
            case Op::Resume: sounds.ResumeMusic(); break;
            case Op::Stop: sounds.StopMusic(); break;
            case Op::Toggle: sounds.ToggleMusic(); break;
            case Op::Mute: sounds.ToggleMute(); break;
        }
        EXPECT_EQ(sounds.musicState, s.state);
        EXPECT_EQ(store().getInt(SoundManager::MUSIC_PREF_KEY, on), s.storedPreference);
        EXPECT_EQ(sounds.IsMusicOff(), s.storedPreference == off);
        EXPECT_EQ(events, s.events);
        if (audio().hasDevice()) {
            // Muting leaves musicState at Playing and takes away only the sound, so the two are
            // combined here.
            EXPECT_EQ(audio().musicPlaying() && !audio().muted(), s.sounding);
            EXPECT_EQ(audio().musicPaused(), s.state == State::Paused);
        }
    }
    SoundManager::MusicStatusChanged.remove(token);
}

}  // namespace
}  // namespace ZuvedeviRarav
