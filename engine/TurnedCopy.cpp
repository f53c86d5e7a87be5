#include "engine/TurnedCopy.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/AlphaRuns.h"

namespace nf {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr int half = 1 << 15;
// Target pixels blended at once from a buffer on the stack.
constexpr int chunk = 256;

int channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xff); }
}  // namespace

std::optional<TurnedCopy> TurnedCopy::make(const SDL_Rect& from, int x, int y, double degrees, SDL_FPoint centre) {
    if (from.w <= 0 || from.h <= 0 || int(degrees / 90) == degrees / 90) return std::nullopt;
    const double radians = degrees * (pi / 180.0), s = std::sin(radians), c = std::cos(radians);
    // The box around the corner pixels' centres, turned.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double px : {0.5, from.w - 0.5})
        for (double py : {0.5, from.h - 0.5}) {
            const double dx = px - centre.x, dy = py - centre.y;
            const double tx = c * dx - s * dy + centre.x, ty = s * dx + c * dy + centre.y;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
    TurnedCopy t;
    t.from_ = from;
    const int left = int(std::floor(minX)), top = int(std::floor(minY));
    t.bounds_ = {x + left, y + top, int(std::ceil(maxX)) - left, int(std::ceil(maxY)) - top};
    t.turnedLeft_ = left;
    t.turnedTop_ = top;
    t.centre_ = centre;
    // Walking the target clockwise walks the picture the other way.
    t.icos_ = int(c * 65536.0);
    t.isin_ = int(-s * 65536.0);
    return t;
}

void TurnedCopy::sample(const SDL_Surface& picture, int row, int first, int count, std::uint32_t* out) const {
    // 16.16 picture pixels from its top-left, half a pixel back, so that the fraction weighs the pixels to
    // the right and below; worked out in the renderer's own order of operations, so that it lands the same.
    const double sx = turnedLeft_ + 0.5 - centre_.x;
    const double sy = turnedTop_ + row + 0.5 - centre_.y;
    const int cx = int(centre_.x * 65536.0), cy = int(centre_.y * 65536.0);
    int u = int((icos_ * sx - isin_ * sy) + cx - half) + first * icos_;
    int v = int((isin_ * sx + icos_ * sy) + cy - half) + first * isin_;
    for (int i = 0; i < count; ++i, u += icos_, v += isin_) {
        const int px = u >> 16, py = v >> 16;
        if (px < 0 || py < 0 || px >= from_.w - 1 || py >= from_.h - 1) {
            out[i] = 0;
            continue;
        }
        const auto* above = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                                                   (from_.y + py) * picture.pitch) + from_.x + px;
        const auto* below = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(above) + picture.pitch);
        const int ex = u & 0xffff, ey = v & 0xffff;
        std::uint32_t p = 0;
        for (int shift : {0, 8, 16, 24}) {
            const int t1 = ((((channel(above[1], shift) - channel(above[0], shift)) * ex) >> 16) + channel(above[0], shift)) & 0xff;
            const int t2 = ((((channel(below[1], shift) - channel(below[0], shift)) * ex) >> 16) + channel(below[0], shift)) & 0xff;
            p |= std::uint32_t(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
        }
        out[i] = p;
    }
}

void TurnedCopy::draw(const SDL_Surface& picture, SDL_Surface& target, const SDL_Rect& clip, std::uint32_t tint) const {
    SDL_Rect part{0, 0, 0, 0};
    if (!SDL_IntersectRect(&bounds_, &clip, &part)) return;
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&part, &whole, &part)) return;
    std::uint32_t pixels[chunk];
    for (int y = part.y; y < part.y + part.h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        for (int x = part.x; x < part.x + part.w; x += chunk) {
            const int count = std::min(chunk, part.x + part.w - x);
            sample(picture, y - bounds_.y, x - bounds_.x, count, pixels);
            // Only the stretch between the first and last pixel that shows.
            int begin = 0, end = count;
            while (begin < end && pixels[begin] >> 24 == 0) ++begin;
            while (end > begin && pixels[end - 1] >> 24 == 0) --end;
            blendPixels(pixels + begin, out + x + begin, end - begin, tint);
        }
    }
}

}  // namespace nf
