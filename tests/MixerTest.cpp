// What the mixer puts in each buffer, without a device: overlapping sounds saturate, volumes scale, a paused
// channel resumes where it stood, a looping one wraps and a one-shot ends; and a WAV of another format is
// converted to the mixer's on loading.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Mixer.h"
#include "engine/WavFile.h"

namespace nf {
namespace {

using Frames = std::vector<std::int16_t>;  // stereo: left, right, left, right...

constexpr int kFrameBytes = Mixer::kSpeakers * 2;

Frames constant(int frames, std::int16_t value) { return Frames(std::size_t(frames) * 2, value); }

// Sample k of both speakers is k + 1, so that a frame tells where in the sound it came from.
Frames ramp(int frames) {
    Frames sound;
    for (int k = 0; k < frames; ++k) sound.insert(sound.end(), 2, std::int16_t(k + 1));
    return sound;
}

void play(Mixer& mixer, int channel, const Frames& sound, int volume = Mixer::kMaxVolume, bool loop = false) {
    mixer.play(channel, reinterpret_cast<const std::uint8_t*>(sound.data()), std::uint32_t(sound.size() * 2),
               volume, loop);
}

Frames mix(Mixer& mixer, int frames) {
    Frames out(std::size_t(frames) * 2, 12345);  // not silence, so that the mixer has to clear it
    mixer.mix(reinterpret_cast<std::uint8_t*>(out.data()), frames * kFrameBytes);
    return out;
}

TEST(Mixer, OverlappingSoundsAddUpAndSaturateInsteadOfWrapping) {
    struct Case {
        std::int16_t first, second, heard;
    };
    const Case cases[] = {
        {1000, -300, 700}, {30000, 10000, 32767}, {-30000, -10000, -32768}, {20000, 12767, 32767}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
        Mixer mixer;
        const Frames first = constant(8, c.first), second = constant(8, c.second);
        play(mixer, 0, first);
        play(mixer, 5, second);
        EXPECT_EQ(mix(mixer, 8), constant(8, c.heard));
    }
}

TEST(Mixer, AChannelSoundsAtItsVolumeTimesTheMaster) {
    struct Case {
        int volume, master;
        std::int16_t heard;
    };
    const Case cases[] = {{128, 128, 16000}, {64, 128, 8000}, {128, 32, 4000}, {64, 64, 4000}, {128, 0, 0}};
    const Frames sound = constant(20, 16000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.master);
        Mixer mixer;
        mixer.setMasterVolume(c.master);
        play(mixer, 3, sound, c.volume);
        EXPECT_EQ(mix(mixer, 4), constant(4, c.heard));
        EXPECT_EQ(mixer.position(3), 4u * kFrameBytes) << "silent or not, it moves on";
        EXPECT_EQ(mixer.volume(3), c.volume);
    }
}

TEST(Mixer, APausedChannelIsSilentAndResumesWhereItStood) {
    Mixer mixer;
    const Frames sound = ramp(100);
    play(mixer, 2, sound);
    EXPECT_EQ(mix(mixer, 10), Frames(sound.begin(), sound.begin() + 20));
    mixer.pause(2);
    EXPECT_TRUE(mixer.paused(2));
    EXPECT_TRUE(mixer.playing(2));
    EXPECT_EQ(mix(mixer, 10), constant(10, 0));
    EXPECT_EQ(mixer.firstFree(0), 0);
    EXPECT_EQ(mixer.firstFree(2), 3) << "a paused channel is still taken";
    mixer.resume(2);
    EXPECT_EQ(mix(mixer, 10), Frames(sound.begin() + 20, sound.begin() + 40));
}

TEST(Mixer, ALoopingChannelWrapsWithinABufferAndAOneShotEndsAndFreesItsChannel) {
    const Frames sound = ramp(10);
    Frames twiceAndAHalf = sound;
    twiceAndAHalf.insert(twiceAndAHalf.end(), sound.begin(), sound.end());
    twiceAndAHalf.insert(twiceAndAHalf.end(), sound.begin(), sound.begin() + 10);
    Mixer looping;
    play(looping, 0, sound, Mixer::kMaxVolume, true);
    EXPECT_EQ(mix(looping, 25), twiceAndAHalf);
    EXPECT_TRUE(looping.playing(0));
    EXPECT_EQ(looping.position(0), 5u * kFrameBytes);

    Frames onceThenSilence = sound;
    onceThenSilence.resize(50, 0);
    Mixer once;
    play(once, 0, sound);
    EXPECT_EQ(mix(once, 25), onceThenSilence);
    EXPECT_FALSE(once.playing(0));
    EXPECT_EQ(once.firstFree(0), 0);
    once.pause(0);
    EXPECT_FALSE(once.paused(0)) << "nothing on it to pause";
}

TEST(Mixer, PlayingAgainStartsOverAndHaltingFreesTheChannel) {
    Mixer mixer;
    const Frames sound = ramp(10);
    play(mixer, 1, sound);
    mix(mixer, 4);
    play(mixer, 1, sound);
    EXPECT_EQ(mix(mixer, 2), Frames(sound.begin(), sound.begin() + 4));
    mixer.halt(1);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(mix(mixer, 2), constant(2, 0));
    play(mixer, 1, Frames{});
    EXPECT_FALSE(mixer.playing(1)) << "an empty sound plays nothing";
}

// A WAV file in memory: PCM with the given layout, the samples as they are stored.
std::string wav(int rate, int speakers, int bits, const std::string& samples) {
    std::string out;
    auto add = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xff);
    };
    const int blockAlign = speakers * bits / 8;
    out += "RIFF";
    add(std::uint32_t(36 + samples.size()), 4);
    out += "WAVEfmt ";
    add(16, 4);
    add(1, 2);
    add(std::uint32_t(speakers), 2);
    add(std::uint32_t(rate), 4);
    add(std::uint32_t(rate * blockAlign), 4);
    add(std::uint32_t(blockAlign), 2);
    add(std::uint32_t(bits), 2);
    out += "data";
    add(std::uint32_t(samples.size()), 4);
    return out + samples;
}

bool read(const std::string& file, bool convert, WavSound& sound) {
    return readWav(SDL_RWFromConstMem(file.data(), int(file.size())), convert, sound);
}

TEST(WavFile, ASoundOfAnotherFormatIsConvertedToTheMixersAndKeepsItsLength) {
    // A tenth of a second of mono 22050 Hz unsigned 8-bit at a quarter of full scale (0x80 is silence).
    const std::string file = wav(22050, 1, 8, std::string(2205, char(0xa0)));
    WavSound sound;
    ASSERT_TRUE(read(file, true, sound)) << SDL_GetError();
    EXPECT_FLOAT_EQ(sound.seconds, 0.1f);
    ASSERT_EQ(sound.samples.size(), 4410u * kFrameBytes) << "twice the frames, two speakers, 16 bits each";
    Frames frames(sound.samples.size() / 2);
    std::memcpy(frames.data(), sound.samples.data(), sound.samples.size());
    // Clear of the resampler's ringing at the ends; its filter is within a fraction of a percent of unity.
    for (std::size_t k = 100; k < 4300; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NEAR(frames[2 * k], 0x20 << 8, 40);
        ASSERT_EQ(frames[2 * k + 1], frames[2 * k]) << "the one speaker on both";
    }

    WavSound lengthOnly;
    ASSERT_TRUE(read(file, false, lengthOnly));
    EXPECT_FLOAT_EQ(lengthOnly.seconds, 0.1f);
    EXPECT_TRUE(lengthOnly.samples.empty());
}

TEST(WavFile, AFileThatIsNotAWavLeavesTheSoundAsItWas) {
    WavSound sound;
    sound.seconds = 2;
    EXPECT_FALSE(read("RIFF but not much else", true, sound));
    EXPECT_FALSE(readWav(nullptr, true, sound));
    EXPECT_EQ(sound.seconds, 2);
}

}  // namespace
}  // namespace nf
