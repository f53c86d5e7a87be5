// Checks the committed sound effects are what the mixer can load and what players should hear: 16-bit mono PCM,
// short, audible, clear of full scale and of DC, and starting and ending at silence so they never click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Wav {
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// Walks the chunks rather than assuming a 44-byte header, so a file re-saved by an editor still reads.
Wav read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Wav wav;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = little(bytes, at + 4, 4);
        std::size_t body = at + 8;
        if (body + size > bytes.size()) break;
        if (id == "fmt " && size >= 16) {
            wav.format = little(bytes, body, 2);
            wav.channels = little(bytes, body + 2, 2);
            wav.rate = little(bytes, body + 4, 4);
            wav.bits = little(bytes, body + 14, 2);
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(std::int16_t(little(bytes, body + i, 2)));
            }
        }
        at = body + size + (size & 1);
    }
    return wav;
}

struct Expected {
    const char* file;
    double maxSeconds;
};

// The effects heard many times a second must be over before the next one starts.
const Expected kSounds[] = {
    {"button.wav", 0.25},   {"item.wav", 1.5}, {"bulletExplore.wav", 0.25}, {"ballExplore.wav", 0.25},
    {"gameOver.wav", 1.5}, {"tick.wav", 0.25}, {"rewarded.wav", 1.5},       {"unlock.wav", 1.5},
    {"merge.wav", 0.6},    {"mergeFail.wav", 0.6},
};

TEST(SoundAssets, EveryEffectIsShortCleanPcm) {
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        Wav wav = read(std::filesystem::path(NUMBERFALL_SOURCE_ASSETS) / "sounds" / sound.file);
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.rate, 44100u);
        EXPECT_EQ(wav.bits, 16u);
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LE(double(wav.samples.size()) / 44100, sound.maxSeconds);

        int peak = 0;
        double sum = 0;
        for (std::int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(int(s)));
            sum += s;
        }
        EXPECT_LE(peak, 29205);  // -1 dBFS
        EXPECT_GE(peak, 3277);   // -20 dBFS
        EXPECT_LE(std::abs(sum / double(wav.samples.size())), 164.0);  // DC under 0.5% of full scale
        EXPECT_LE(std::abs(int(wav.samples.front())), 64);
        EXPECT_LE(std::abs(int(wav.samples.back())), 64);
    }
}

}  // namespace
