// A colour with alpha, each channel 0..1: tints of sprites, text colours, fills.
#pragma once
#include <cstdint>

namespace nf {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // From 0..255 channels, as colours are usually written down.
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static const Color white;
    static const Color black;
    static const Color magenta;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};

// One channel as a byte, clamped.
constexpr std::uint8_t channelByte(float v) {
    return v <= 0 ? 0 : v >= 1 ? 255 : std::uint8_t(v * 255.0f + 0.5f);
}

}  // namespace nf
