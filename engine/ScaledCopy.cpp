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

// Each channel (ca * (256 - weight) + cb * weight + 128) >> 8, two channels at a time: every channel's sum
// stays below 2^16, so neither runs into the next.
std::uint32_t mixed(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = std::uint32_t(weight), v = 256 - w;
    const std::uint32_t redBlue = (((a & 0x00ff00ffu) * v + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8) & 0x00ff00ffu;
    const std::uint32_t alphaGreen = ((a >> 8 & 0x00ff00ffu) * v + (b >> 8 & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return redBlue | alphaGreen;
}
}  // namespace

void drawScaled(const SDL_Surface& picture, const ScaledCopy& c, SDL_Surface& target, const SDL_Rect& clip,
                std::uint32_t tint) {
    if (c.from.w <= 0 || c.from.h <= 0) return;
    const SDL_Rect bounds{0, 0, target.w, target.h};
    SDL_Rect drawn{0, 0, 0, 0};
    if (!SDL_IntersectRect(&c.to, &clip, &drawn) || !SDL_IntersectRect(&drawn, &bounds, &drawn)) return;
    std::uint32_t stretched[piece];
    // The columns are the same for every row: worked out once per piece.
    Sample columns[piece];
    int nexts[piece];
    auto rowAt = [&](int r) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                                      (c.from.y + r) * picture.pitch) +
               c.from.x;
    };
    for (int x0 = drawn.x; x0 < drawn.x + drawn.w; x0 += piece) {
        const int count = std::min(piece, drawn.x + drawn.w - x0);
        bool onColumns = true;
        for (int i = 0; i < count; ++i) {
            const int dx = c.flipX ? c.to.w - 1 - (x0 + i - c.to.x) : x0 + i - c.to.x;
            columns[i] = sampleOf(dx, c.to.w, c.from.w);
            nexts[i] = std::min(columns[i].at + 1, c.from.w - 1);
            onColumns = onColumns && columns[i].weight == 0;
        }
        for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
            const int dy = c.flipY ? c.to.h - 1 - (y - c.to.y) : y - c.to.y;
            const Sample row = sampleOf(dy, c.to.h, c.from.h);
            const std::uint32_t* upper = rowAt(row.at);
            const std::uint32_t* lower = rowAt(std::min(row.at + 1, c.from.h - 1));
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
            // A pixel of no weight adds nothing to a mix: where the copy lands on the picture's rows or columns,
            // one mix in place of three.
            if (row.weight == 0) {
                for (int i = 0; i < count; ++i) stretched[i] = mixed(upper[columns[i].at], upper[nexts[i]], columns[i].weight);
            } else if (onColumns) {
                for (int i = 0; i < count; ++i) stretched[i] = mixed(upper[columns[i].at], lower[columns[i].at], row.weight);
            } else {
                for (int i = 0; i < count; ++i) {
                    const Sample& column = columns[i];
                    stretched[i] = mixed(mixed(upper[column.at], upper[nexts[i]], column.weight),
                                         mixed(lower[column.at], lower[nexts[i]], column.weight), row.weight);
                }
            }
            blendPixels(stretched, out + x0, count, tint);
        }
    }
}

}  // namespace nf
