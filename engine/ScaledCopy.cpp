#include "engine/ScaledCopy.h"

#include <SDL.h>

#include <algorithm>

#include "engine/AlphaRuns.h"

namespace nf {

namespace {
// Pixels stretched at a time: a row of the widest picture in a few pieces, on each band's own stack.
constexpr int piece = 512;

// Where a destination pixel's centre falls between two source pixels: the left one and the weight of the
// right one, in 1/256ths; outside the picture's outer centres the edge pixel stands alone.
struct Sample {
    int at;
    int weight;
};
Sample sampleOf(int destination, int destinationSize, int sourceSize) {
    const std::int64_t fixed =
        ((2 * std::int64_t(destination) + 1) * sourceSize * 256) / (2 * std::int64_t(destinationSize)) - 128;
    if (fixed <= 0) return {0, 0};
    const int at = int(fixed >> 8);
    if (at >= sourceSize - 1) return {sourceSize - 1, 0};
    return {at, int(fixed & 255)};
}

std::uint32_t mixed(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int(a >> shift & 255), cb = int(b >> shift & 255);
        out |= std::uint32_t((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
}
}  // namespace

void drawScaled(const SDL_Surface& picture, const ScaledCopy& c, SDL_Surface& target, const SDL_Rect& clip,
                std::uint32_t tint) {
    if (c.from.w <= 0 || c.from.h <= 0) return;
    const SDL_Rect bounds{0, 0, target.w, target.h};
    SDL_Rect drawn{0, 0, 0, 0};
    if (!SDL_IntersectRect(&c.to, &clip, &drawn) || !SDL_IntersectRect(&drawn, &bounds, &drawn)) return;
    std::uint32_t stretched[piece];
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const int dy = c.flipY ? c.to.h - 1 - (y - c.to.y) : y - c.to.y;
        const Sample row = sampleOf(dy, c.to.h, c.from.h);
        auto rowAt = [&](int r) {
            return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                                          (c.from.y + r) * picture.pitch) +
                   c.from.x;
        };
        const std::uint32_t* upper = rowAt(row.at);
        const std::uint32_t* lower = rowAt(std::min(row.at + 1, c.from.h - 1));
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        for (int x0 = drawn.x; x0 < drawn.x + drawn.w; x0 += piece) {
            const int count = std::min(piece, drawn.x + drawn.w - x0);
            for (int i = 0; i < count; ++i) {
                const int dx = c.flipX ? c.to.w - 1 - (x0 + i - c.to.x) : x0 + i - c.to.x;
                const Sample column = sampleOf(dx, c.to.w, c.from.w);
                const int next = std::min(column.at + 1, c.from.w - 1);
                stretched[i] = mixed(mixed(upper[column.at], upper[next], column.weight),
                                     mixed(lower[column.at], lower[next], column.weight), row.weight);
            }
            blendPixels(stretched, out + x0, count, tint);
        }
    }
}

}  // namespace nf
