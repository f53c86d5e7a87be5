// Writes the game's sound effects into OUTPUT_DIR as mono 16-bit WAV files, built from FM tones and filtered noise.
// The noise is seeded, so every run writes byte-identical files and the committed assets can be regenerated.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<double>;

std::size_t samples(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

double pitch(int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); }

double ease(double x) { return x * x * (3 - 2 * x); }

// Eased attack, exponential fall toward the sustain level while held, then an eased release to exact silence,
// so no note starts, swells or stops with a click.
struct Envelope {
    double attack;
    double decay;  // time constant of the fall from full level to sustain
    double sustain;
    double release;

    double at(double t, double held) const {
        if (t < held) return gated(t);
        double r = (t - held) / release;
        return r >= 1 ? 0 : gated(held) * (1 - ease(r));
    }

    double gated(double t) const {
        if (t < attack) return ease(t / attack);
        return sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    }
};

struct Tone {
    double hz;
    double held;
    Envelope env;
    double level;
    double bend = 1;     // ratio of the final pitch to the first
    double glide = 0;    // seconds the bend takes
    double fmRatio = 1;  // modulator pitch relative to the carrier
    double fmIndex = 0;  // brightness at full level; it fades with the envelope, as struck and blown sounds do
    double vibrato = 0;  // depth of a 5.5 Hz pitch wobble, as a fraction of the pitch
};

Buffer tone(const Tone& t) {
    Buffer out(samples(t.held + t.env.release));
    double phase = 0;
    double modPhase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double s = double(i) / kRate;
        double progress = t.glide > 0 ? std::min(s / t.glide, 1.0) : 1.0;
        double hz = t.hz * std::pow(t.bend, progress) * (1 + t.vibrato * std::sin(kTau * 5.5 * s));
        double env = t.env.at(s, t.held);
        out[i] = t.level * env * std::sin(phase + t.fmIndex * env * std::sin(modPhase));
        phase += kTau * hz / kRate;
        modPhase += kTau * hz * t.fmRatio / kRate;
    }
    return out;
}

// One-pole lowpass; subtracting its output from the input gives the matching highpass.
struct OnePole {
    double state = 0;

    double lowpass(double x, double cutoff) {
        state += (1 - std::exp(-kTau * cutoff / kRate)) * (x - state);
        return state;
    }
};

struct Burst {
    double held;
    Envelope env;
    double level;
    double lowFrom;    // lowpass cutoff at the start, Hz
    double lowTo;      // lowpass cutoff at the end, reached by an exponential sweep
    double high = 20;  // highpass cutoff, Hz
};

Buffer noise(const Burst& b) {
    Buffer out(samples(b.held + b.env.release));
    std::minstd_rand random(1);  // its raw output is fixed by the standard, unlike what the distributions return
    OnePole low[2];  // two stages, so the sweep is steep enough to hear as the sound darkening
    OnePole high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double white = double(random() - random.min()) / (random.max() - random.min()) * 2 - 1;
        double cutoff = b.lowFrom * std::pow(b.lowTo / b.lowFrom, double(i) / out.size());
        double x = low[1].lowpass(low[0].lowpass(white, cutoff), cutoff);
        x -= high.lowpass(x, b.high);
        out[i] = b.level * b.env.at(double(i) / kRate, b.held) * x;
    }
    return out;
}

void mix(Buffer& out, double at, const Buffer& sound) {
    std::size_t start = samples(at);
    if (out.size() < start + sound.size()) out.resize(start + sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i) out[start + i] += sound[i];
}

Buffer button() {
    Buffer out;
    Envelope blip{0.002, 0.02, 0, 0.04};
    mix(out, 0, tone({.hz = 1250, .held = 0.03, .env = blip, .level = 1, .bend = 0.7, .glide = 0.03}));
    mix(out, 0, tone({.hz = 625, .held = 0.03, .env = blip, .level = 0.4, .bend = 0.7, .glide = 0.03}));
    return out;
}

Buffer item() {
    Buffer out;
    Envelope pluck{0.003, 0.07, 0.3, 0.1};
    const int arpeggio[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int n = 0; n < 4; ++n) {
        bool last = n == 3;
        mix(out, 0.05 * n,
            tone({.hz = pitch(arpeggio[n]), .held = last ? 0.12 : 0.05, .env = pluck, .level = 0.5,
                  .fmRatio = 2, .fmIndex = 1.2}));
    }
    return out;
}

Buffer bulletExplore() {
    Buffer out;
    mix(out, 0, tone({.hz = 1600, .held = 0.02, .env = {0.001, 0.01, 0, 0.02}, .level = 1, .bend = 0.35,
                      .glide = 0.03}));
    mix(out, 0, noise({.held = 0.006, .env = {0.0005, 0.003, 0, 0.006}, .level = 0.8, .lowFrom = 9000,
                       .lowTo = 9000, .high = 3000}));
    return out;
}

Buffer ballExplore() {
    Buffer out;
    mix(out, 0, noise({.held = 0.08, .env = {0.002, 0.05, 0, 0.14}, .level = 1.4, .lowFrom = 7000, .lowTo = 300,
                       .high = 80}));
    mix(out, 0, tone({.hz = 190, .held = 0.12, .env = {0.002, 0.07, 0, 0.1}, .level = 0.9, .bend = 0.3,
                      .glide = 0.18, .fmRatio = 1.5, .fmIndex = 2}));
    return out;
}

Buffer gameOver() {
    Buffer out;
    Envelope horn{0.02, 0.3, 0.6, 0.12};
    const int phrase[] = {67, 65, 63};  // G4 F4 Eb4, falling to C4
    for (int n = 0; n < 3; ++n) {
        mix(out, 0.22 * n, tone({.hz = pitch(phrase[n]), .held = 0.18, .env = horn, .level = 0.6, .fmIndex = 1.5}));
        mix(out, 0.22 * n, tone({.hz = pitch(phrase[n] - 12), .held = 0.18, .env = horn, .level = 0.25}));
    }
    Envelope lastHorn{0.02, 0.4, 0.6, 0.3};
    mix(out, 0.68, tone({.hz = pitch(60), .held = 0.42, .env = lastHorn, .level = 0.6, .bend = 0.97, .glide = 0.6,
                         .fmIndex = 1.5, .vibrato = 0.006}));
    mix(out, 0.68, tone({.hz = pitch(48), .held = 0.42, .env = lastHorn, .level = 0.25, .bend = 0.97, .glide = 0.6}));
    return out;
}

Buffer tick() {
    Buffer out;
    mix(out, 0, tone({.hz = 1900, .held = 0.015, .env = {0.0008, 0.01, 0, 0.025}, .level = 1}));
    mix(out, 0, tone({.hz = 5300, .held = 0.006, .env = {0.0005, 0.004, 0, 0.01}, .level = 0.3}));
    mix(out, 0, noise({.held = 0.003, .env = {0.0005, 0.002, 0, 0.004}, .level = 0.6, .lowFrom = 6000,
                       .lowTo = 6000, .high = 2000}));
    return out;
}

Buffer rewarded() {
    Buffer out;
    Envelope coin{0.002, 0.15, 0.4, 0.2};
    mix(out, 0, tone({.hz = pitch(83), .held = 0.07, .env = coin, .level = 0.5, .fmIndex = 0.8}));  // B5
    mix(out, 0.07, tone({.hz = pitch(88), .held = 0.22, .env = coin, .level = 0.5, .fmIndex = 0.8}));  // E6
    Envelope bell{0.001, 0.06, 0, 0.12};
    const int sparkle[] = {100, 104, 107, 112};  // E7 G#7 B7 E8
    for (int n = 0; n < 4; ++n) {
        mix(out, 0.12 + 0.055 * n,
            tone({.hz = pitch(sparkle[n]), .held = 0.04, .env = bell, .level = 0.2, .fmRatio = 1.4, .fmIndex = 1.2}));
    }
    return out;
}

Buffer unlock() {
    Buffer out;
    mix(out, 0, noise({.held = 0.2, .env = {0.2, 0.1, 0, 0.08}, .level = 0.4, .lowFrom = 800, .lowTo = 9000,
                       .high = 400}));
    Envelope pluck{0.002, 0.05, 0.2, 0.06};
    const int run[] = {72, 74, 76, 77, 79, 81, 83};  // C5 up to B5
    for (int n = 0; n < 7; ++n) {
        mix(out, 0.035 * n,
            tone({.hz = pitch(run[n]), .held = 0.04, .env = pluck, .level = 0.35, .fmRatio = 2, .fmIndex = 1}));
    }
    Envelope brass{0.015, 0.25, 0.55, 0.4};
    const int chord[] = {60, 84, 88, 91, 96};  // C4 under C6 E6 G6 C7
    for (int note : chord) {
        mix(out, 0.26, tone({.hz = pitch(note), .held = 0.6, .env = brass, .level = 0.28, .fmIndex = 2,
                             .vibrato = 0.004}));
    }
    return out;
}

// Two pieces become one: a quick rising pluck that lands on a bright fifth.
Buffer merge() {
    Buffer out;
    Envelope pluck{0.003, 0.06, 0.25, 0.09};
    mix(out, 0, tone({.hz = pitch(79), .held = 0.05, .env = pluck, .level = 0.45, .fmRatio = 2, .fmIndex = 1}));  // G5
    mix(out, 0.06, tone({.hz = pitch(86), .held = 0.14, .env = pluck, .level = 0.5, .fmRatio = 2, .fmIndex = 1.1}));  // D6
    mix(out, 0.06, tone({.hz = pitch(91), .held = 0.12, .env = {0.002, 0.05, 0, 0.1}, .level = 0.2, .fmRatio = 1.4,
                         .fmIndex = 0.8}));  // G6
    return out;
}

// A merge that did not take: two soft, low, muffled knocks falling a little, heard but never a scold.
Buffer mergeFail() {
    Buffer out;
    Envelope knock{0.006, 0.04, 0, 0.07};
    mix(out, 0, tone({.hz = 247, .held = 0.05, .env = knock, .level = 0.8, .bend = 0.85, .glide = 0.08}));
    mix(out, 0.11, tone({.hz = 196, .held = 0.06, .env = knock, .level = 0.7, .bend = 0.85, .glide = 0.09}));
    mix(out, 0, noise({.held = 0.02, .env = {0.002, 0.01, 0, 0.03}, .level = 0.25, .lowFrom = 900, .lowTo = 400,
                       .high = 60}));
    return out;
}

void normalise(Buffer& sound, double peak) {
    double loudest = 0;
    for (double x : sound) loudest = std::max(loudest, std::abs(x));
    for (double& x : sound) x *= peak / loudest;
}

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

bool writeWav(const std::filesystem::path& file, const Buffer& sound) {
    std::ofstream out(file, std::ios::binary);
    auto dataBytes = std::uint32_t(sound.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kRate, 4);
    put(out, kRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (double x : sound) put(out, std::uint16_t(std::int16_t(std::lround(x * 32767))), 2);
    return bool(out);
}

struct Effect {
    const char* file;
    Buffer (*make)();
    double peak;  // sets the balance between effects: those heard many times a second sit well below the rest
};

const Effect kEffects[] = {
    {"button.wav", button, 0.6},
    {"item.wav", item, 0.89},
    {"bulletExplore.wav", bulletExplore, 0.4},
    {"ballExplore.wav", ballExplore, 0.89},
    {"gameOver.wav", gameOver, 0.89},
    {"tick.wav", tick, 0.6},
    {"rewarded.wav", rewarded, 0.89},
    {"unlock.wav", unlock, 0.89},
    {"merge.wav", merge, 0.75},
    {"mergeFail.wav", mergeFail, 0.45},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code error;
    if (std::filesystem::create_directories(dir, error); error) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    for (const Effect& effect : kEffects) {
        Buffer sound = effect.make();
        normalise(sound, effect.peak);
        if (!writeWav(dir / effect.file, sound)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / effect.file).c_str());
            return 1;
        }
        std::printf("%s  %.3f s\n", effect.file, double(sound.size()) / kRate);
    }
    return 0;
}
