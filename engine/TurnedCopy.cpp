#include "engine/TurnedCopy.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/AlphaRuns.h"

namespace nf {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr int half = 1 << 15;
// Target pixels blended at once from a buffer on the stack.
constexpr int chunk = 256;

// The renderer's mix of four neighbours: per channel t = ((b - a) * e >> 16) + a across and then down, which
// (the shift rounding down) is (a * (65536 - e) + b * e) >> 16, never negative and below 2^24.
#if defined(__SSE2__)
// Eight 16-bit lanes at once, the pixels above in the low four and those below in the high four. A signed
// high multiply takes e past 32767 as e - 65536, which (b - a) itself, added back, makes good.
std::uint32_t mixed(const std::uint32_t* above, const std::uint32_t* below, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(above)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below)), zero);
    const __m128i left = _mm_unpacklo_epi64(top, bottom), right = _mm_unpackhi_epi64(top, bottom);
    const __m128i d = _mm_sub_epi16(right, left);
    const __m128i exv = _mm_set1_epi16(short(ex)), exm = _mm_srai_epi16(exv, 15);
    const __m128i t = _mm_add_epi16(left, _mm_add_epi16(_mm_mulhi_epi16(d, exv), _mm_and_si128(d, exm)));
    const __m128i t2 = _mm_srli_si128(t, 8);
    const __m128i d2 = _mm_sub_epi16(t2, t);
    const __m128i eyv = _mm_set1_epi16(short(ey)), eym = _mm_srai_epi16(eyv, 15);
    const __m128i r = _mm_add_epi16(t, _mm_add_epi16(_mm_mulhi_epi16(d2, eyv), _mm_and_si128(d2, eym)));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}
#else
// Two channels 32 bits apart: blue and red, or (shifted by 8 first) green and alpha.
std::uint64_t lanes(std::uint32_t p) { return (p & 0xffu) | std::uint64_t(p & 0xff0000u) << 16; }
std::uint32_t unlanes(std::uint64_t l) { return std::uint32_t(l & 0xffu) | std::uint32_t(l >> 16 & 0xff0000u); }
std::uint64_t mix(std::uint64_t a, std::uint64_t b, int e) {
    return (a * std::uint64_t(65536 - e) + b * std::uint64_t(e)) >> 16 & 0x000000ff000000ffu;
}

std::uint32_t mixed(const std::uint32_t* above, const std::uint32_t* below, int ex, int ey) {
    const std::uint64_t blueRed = mix(mix(lanes(above[0]), lanes(above[1]), ex), mix(lanes(below[0]), lanes(below[1]), ex), ey);
    const std::uint64_t greenAlpha = mix(mix(lanes(above[0] >> 8), lanes(above[1] >> 8), ex),
                                         mix(lanes(below[0] >> 8), lanes(below[1] >> 8), ex), ey);
    return unlanes(blueRed) | unlanes(greenAlpha) << 8;
}
#endif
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
    // Held apart from the members, which the stores to `out` might otherwise be taken to change.
    const int du = icos_, dv = isin_, lastX = from_.w - 1, lastY = from_.h - 1;
    const int pitch = picture.pitch;
    const std::uint8_t* origin = static_cast<const std::uint8_t*>(picture.pixels) + from_.y * pitch + 4 * from_.x;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const int px = u >> 16, py = v >> 16;
        if (px < 0 || py < 0 || px >= lastX || py >= lastY) {
            out[i] = 0;
            continue;
        }
        const auto* above = reinterpret_cast<const std::uint32_t*>(origin + py * pitch) + px;
        const auto* below = reinterpret_cast<const std::uint32_t*>(origin + (py + 1) * pitch) + px;
        out[i] = mixed(above, below, u & 0xffff, v & 0xffff);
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
