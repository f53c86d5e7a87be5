// The mixer on the dummy device: volumes heard per channel, the game-wide mute, missing files, clip lengths,
// the music stream and who owns it, the hold while paused, a full set of channels; and the same calls with no
// device at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace nf {
namespace {

// Runs the real mixer on SDL's dummy driver, where channels, volumes and pauses can be read back
// without a sound card, and then on a driver that does not exist. SDL takes its driver from the
// environment when audio opens, so a Driver has to be in place before an Audio is made. Effects
// are judged by the last one-shot's record, whose channel is -1 when nothing sounds. Music has
// channel 0 to itself, and effects share the rest.
const char* const kEffects[] = {"button", "item", "bulletExplore", "ballExplore",
                                "gameOver", "tick", "rewarded", "unlock"};

// Chooses the SDL audio driver for one mixer's lifetime, then puts back what the environment had.
class Driver {
public:
    explicit Driver(const char* name) {
        // Copied into a string at once, because the pointer getenv returns may not survive the
        // setenv that follows.
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~Driver() {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set at all, in which case the destructor removes it and does
    // not leave an empty value behind.
    std::optional<std::string> previous_;
};

class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        audio = std::make_unique<Audio>();
        ASSERT_TRUE(audio->hasDevice()) << "the dummy driver always opens";
        world = std::make_unique<World>(clock);
    }
    void TearDown() override {
        // Sources act on the music stream when they go inactive, so the world goes first, while
        // the mixer is still there.
        world.reset();
        audio.reset();
    }
    // What the last one-shot sounds at, 0..1 of full.
    float audible() const {
        // A request that got no channel counts as silence. Asking for the volume of channel -1
        // would mean nothing.
        const int channel = audio->lastOneShot().channel;
        return channel < 0 ? 0 : audio->channelVolume(channel);
    }
    // Each call makes a new object, even under the same name.
    AudioSource& source(const char* name = "speaker") { return world->create(name).addComponent<AudioSource>(); }

    // Declared ahead of the mixer: members are built in this order and destroyed in reverse, so
    // the variable is set before the device opens and put back after it closes.
    Driver driver{"dummy"};
    Clock clock;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<World> world;
};

TEST_F(AudioMixer, OneShotsSoundAtSourceVolumeTimesScaleUnlessMuted) {
    struct Case {
        float sourceVolume;
        float scale;
        bool sourceMuted;
        bool gameMuted;
        float heard;
    };
    // The level is volume times scale, capped at full: 0.8 x 0.5 is 0.4, while 0.5 x 4 would be 2
    // and is heard as 1. Either mute brings it to 0. The last case repeats the first to show that
    // neither mute lingers.
    const Case cases[] = {
        {0.8f, 0.5f, false, false, 0.4f}, {1, 1, false, false, 1},    {0.8f, 0.5f, false, true, 0},
        {0.8f, 0.5f, true, false, 0},     {0.5f, 4, false, false, 1}, {0.8f, 0.5f, false, false, 0.4f},
    };
    AudioSource& speaker = source();
    const AudioClip clip = audio->clip("ballExplore");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceVolume << " x " << c.scale << (c.sourceMuted ? " source muted" : "")
                                        << (c.gameMuted ? " game muted" : ""));
        speaker.volume = c.sourceVolume;
        speaker.mute = c.sourceMuted;
        audio->setMuted(c.gameMuted);
        const auto before = audio->oneShotCount();
        speaker.playOneShot(clip, c.scale);
        EXPECT_EQ(audio->oneShotCount(), before + 1) << "game logic sees every request";
        EXPECT_EQ(audio->lastOneShot().clip, clip);
        // The tolerance is one part in 128, so a level kept in whole 128ths passes: 0.4 is 51.2 of
        // them, and 51 gives 0.398.
        EXPECT_NEAR(audible(), c.heard, 1.0f / 128);
    }
}

TEST_F(AudioMixer, OneShotsOverlapOnSeparateChannels) {
    AudioSource& speaker = source();
    // A clip long enough to be still sounding when the second play starts. Otherwise the same
    // channel could be free again.
    const AudioClip clip = audio->clip("gameOver");
    speaker.playOneShot(clip, 1);
    const int first = audio->lastOneShot().channel;
    speaker.playOneShot(clip, 0.25f);
    const int second = audio->lastOneShot().channel;
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_NEAR(audio->channelVolume(first), 1, 1.0f / 128) << "the second play left the first one's volume alone";
    EXPECT_NEAR(audio->channelVolume(second), 0.25f, 1.0f / 128);
}

TEST_F(AudioMixer, MissingClipLogsOnceAndStaysSilent) {
    Log::Capture log;
    AudioSource& speaker = source();
    const AudioClip missing = audio->clip("noSuchSound");
    // The name is looked up twice and played twice, yet the log gets one line, so a missing file
    // is remembered.
    speaker.playOneShot(audio->clip("noSuchSound"), 1);
    speaker.playOneShot(missing, 1);
    EXPECT_EQ(log.count("noSuchSound"), 1);
    EXPECT_EQ(audio->lastOneShot().channel, -1);
    EXPECT_EQ(missing.length(), 0);
    // The clip keeps the name asked for even though it has no sound, and playing it still counts
    // as a request.
    EXPECT_EQ(missing.name(), "noSuchSound");
    EXPECT_EQ(audio->oneShotCount(), 2u);
}

TEST_F(AudioMixer, MusicStreamPlaysPausesResumesAndStops) {
    const AudioClip clip = audio->clip("tick");
    // The ticket grows with each start of the music, so a later start can be told from an earlier
    // one.
    const auto ticket = audio->playMusic(clip, 1, true);
    EXPECT_TRUE(audio->musicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_TRUE(audio->musicPaused());
    audio->resumeMusic();
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_FALSE(audio->musicPaused());
    audio->pauseMusic();
    EXPECT_GT(audio->playMusic(clip, 1, true), ticket);
    EXPECT_TRUE(audio->musicPlaying()) << "playing again after a pause starts over, unpaused";
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_FALSE(audio->musicPaused());
}

TEST_F(AudioMixer, AHoldPausesWhatPlaysAndLetsGoOfOnlyThat) {
    const AudioClip longClip = audio->clip("gameOver");
    audio->playMusic(audio->clip("tick"), 1, true);
    audio->playOneShot(longClip, 1);
    const int effect = audio->lastOneShot().channel;
    ASSERT_GE(effect, 0);

    audio->setHeld(true);
    // The hold pauses the music and the effects already playing. It does not stop later ones from
    // starting.
    EXPECT_TRUE(audio->musicPaused());
    EXPECT_TRUE(audio->channelPaused(effect));
    audio->playOneShot(longClip, 1);
    const int duringHold = audio->lastOneShot().channel;
    ASSERT_GE(duringHold, 0);
    EXPECT_FALSE(audio->channelPaused(duringHold)) << "a sound asked for while held plays (a button's click)";

    audio->setHeld(false);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_FALSE(audio->channelPaused(effect));
    EXPECT_TRUE(audio->channelPlaying(effect)) << "let go, it goes on";

    // The owner's pause and the hold are kept apart: letting go of the hold undoes its own pauses
    // and leaves the owner's in place.
    audio->pauseMusic();
    audio->setHeld(true);
    audio->setHeld(false);
    EXPECT_TRUE(audio->musicPaused()) << "paused before the hold, it stays paused";
    EXPECT_FALSE(audio->channelPaused(effect));
    EXPECT_FALSE(audio->muted());
}

TEST_F(AudioMixer, EffectsTakeTheFirstFreeChannelAndOneTooManyIsDropped) {
    const AudioClip longClip = audio->clip("gameOver");
    audio->playMusic(audio->clip("tick"), 1, true);
    // Starts at 1 because channel 0 is the music's. The clip outlasts the loop, so no channel
    // comes free and the numbers rise by one each time.
    for (int channel = 1; channel < Mixer::kChannels; ++channel) {
        audio->playOneShot(longClip, 1);
        ASSERT_EQ(audio->lastOneShot().channel, channel) << "every channel but the music's, in order";
    }
    audio->playOneShot(audio->clip("button"), 0.5f);
    EXPECT_EQ(audio->lastOneShot().channel, -1);
    EXPECT_EQ(audio->lastOneShot().clip, audio->clip("button")) << "game logic still sees the request";
    // One request for each channel but the music's, plus the dropped one, makes kChannels in all.
    EXPECT_EQ(audio->oneShotCount(), std::uint64_t(Mixer::kChannels));
    EXPECT_TRUE(audio->musicPlaying()) << "the music keeps its channel";
    for (int channel = 1; channel < Mixer::kChannels; ++channel)
        EXPECT_NEAR(audio->channelVolume(channel), 1, 1.0f / 128) << "the dropped sound set no volume";
}

TEST_F(AudioMixer, MusicPausedOrResumedByItsOwnerDuringAHoldKeepsThatWhenTheHoldEnds) {
    audio->playMusic(audio->clip("tick"), 1, true);
    audio->setHeld(true);
    audio->pauseMusic();  // an ad takes over while held
    audio->setHeld(false);
    EXPECT_TRUE(audio->musicPaused()) << "the owner paused it";

    audio->setHeld(true);
    // Resuming records what the owner wants but starts nothing yet. The end of the hold acts on
    // it.
    audio->resumeMusic();
    EXPECT_TRUE(audio->musicPaused()) << "resumed while held, it waits for the hold to end";
    audio->setHeld(false);
    EXPECT_TRUE(audio->musicPlaying());

    // Mute and hold are separate states: muted music still counts as playing, and ending a hold
    // does not unmute it.
    audio->setMuted(true);
    audio->setHeld(true);
    audio->setHeld(false);
    EXPECT_TRUE(audio->muted()) << "the hold leaves the mute alone";
    EXPECT_TRUE(audio->musicPlaying());
}

TEST_F(AudioMixer, TheStreamBelongsToTheSourceThatPlayedLast) {
    AudioSource& first = source("first");
    AudioSource& second = source("second");
    first.clip = second.clip = audio->clip("tick");
    first.loop = second.loop = true;

    first.play();
    EXPECT_TRUE(first.isPlaying());
    second.play();
    EXPECT_FALSE(first.isPlaying());
    // The second source's play took the stream over, so neither stopping nor deactivating the
    // first may touch it.
    first.stop();
    EXPECT_TRUE(second.isPlaying()) << "a source that lost the stream cannot stop it";
    first.gameObject().setActive(false);
    EXPECT_TRUE(second.isPlaying());
    second.gameObject().setActive(false);
    EXPECT_FALSE(audio->musicPlaying()) << "the owner's deactivation ends its music";
}

TEST(AudioWithoutDevice, RunsSilentAndStillKnowsClipLengths) {
    Log::setQuiet(true);
    // Measured with a working device in a block of its own, so that mixer is closed and its driver
    // setting undone before the next driver is chosen.
    float lengths[std::size(kEffects)] = {};
    {
        Driver driver("dummy");
        Audio audio;
        ASSERT_TRUE(audio.hasDevice());
        for (std::size_t i = 0; i < std::size(kEffects); ++i) lengths[i] = audio.clip(kEffects[i]).length();
    }
    Driver driver("noSuchDriver");
    // Captures from before the mixer is made, since the one expected line is logged while it is
    // being built.
    Log::Capture log;
    Audio audio;
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(log.lines.size(), 1u) << "one line says the game runs silent";
    for (std::size_t i = 0; i < std::size(kEffects); ++i) {
        SCOPED_TRACE(kEffects[i]);
        const AudioClip clip = audio.clip(kEffects[i]);
        // The bounds rule out a match between two zeros: a clip that failed to load on both sides
        // would have length 0.
        EXPECT_GT(lengths[i], 0);
        EXPECT_LT(lengths[i], 1.5f);
        EXPECT_NEAR(clip.length(), lengths[i], 0.001f) << "the file's header and the opened device agree";
        audio.playOneShot(clip, 1);
        // With no device no channel is given out, but the request is still counted, so game code
        // that watches the count behaves the same.
        EXPECT_EQ(audio.lastOneShot().channel, -1);
    }
    EXPECT_EQ(audio.oneShotCount(), std::size(kEffects));
    // The music calls have to do nothing quietly here: nothing plays, and the log stays at its
    // single line.
    audio.playMusic(audio.clip("tick"), 1, true);
    audio.pauseMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.musicPlaying());
    audio.setMuted(true);
    // The mute is plain state and is kept even without a device.
    EXPECT_TRUE(audio.muted());
    EXPECT_EQ(log.lines.size(), 1u) << "the quiet calls log nothing more";
}

}  // namespace
}  // namespace nf
