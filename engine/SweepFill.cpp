#include "engine/SweepFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/AlphaRuns.h"

namespace nf {

namespace {
constexpr float pi = 3.14159265358979f;

// The first pixel whose centre lies at or right of p.
int firstFrom(float p) { return int(std::ceil(p - 0.5f)); }

// The pixels [begin, end) of one row, clamped to [low, high).
struct Span {
    int begin, end;
    Span clamped(int low, int high) const { return {std::max(begin, low), std::min(end, high)}; }
    bool empty() const { return end <= begin; }
};
}  // namespace

SDL_Rect sweepPixels(const SDL_FRect& a) {
    const int left = firstFrom(a.x), top = firstFrom(a.y);
    return {left, top, std::max(firstFrom(a.x + a.w) - left, 0), std::max(firstFrom(a.y + a.h) - top, 0)};
}

void drawSweep(SDL_Surface& target, const Sweep& s, const SDL_Surface* picture, const SDL_Rect& clip) {
    const SDL_Rect pixels = sweepPixels(s.area);
    SDL_Rect rows{0, 0, 0, 0};
    if (!SDL_IntersectRect(&pixels, &clip, &rows)) return;
    const SDL_Rect bounds{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&rows, &bounds, &rows)) return;

    // In the rectangle's own square (u right, v up, -1..1) a centre is swept when it lies clockwise of
    // straight up (u >= 0) and before the end direction b, for a sweep of half a turn or less; past half a
    // turn, when either holds. "Before b" is b.x v - b.y u > 0, a bound on u for every row.
    const float cx = s.area.x + s.area.w / 2, cy = s.area.y + s.area.h / 2;
    const float halfW = s.area.w / 2, halfH = s.area.h / 2;
    const float end = s.degrees * pi / 180;
    const float bx = std::sin(end), by = std::cos(end);
    const bool pastHalf = s.degrees > 180;
    const int right = rows.x + rows.w;
    const Span clockwiseOfUp{firstFrom(cx), right};
    for (int y = rows.y; y < rows.y + rows.h; ++y) {
        const float v = (cy - (float(y) + 0.5f)) / halfH;
        Span beforeEnd{rows.x, rows.x};  // none
        if (std::abs(by) < 1e-6f) {
            if (bx * v > 0) beforeEnd = {rows.x, right};
        } else {
            const float bound = cx + halfW * bx * v / by;
            beforeEnd = by > 0 ? Span{rows.x, firstFrom(bound)} : Span{int(std::floor(bound - 0.5f)) + 1, right};
        }
        Span spans[2];
        int count = 0;
        const Span a = clockwiseOfUp.clamped(rows.x, right), b = beforeEnd.clamped(rows.x, right);
        if (!pastHalf) {
            spans[count++] = {std::max(a.begin, b.begin), std::min(a.end, b.end)};
        } else if (a.empty() || b.empty() || a.begin > b.end || b.begin > a.end) {
            spans[count++] = a;
            spans[count++] = b;
        } else {
            spans[count++] = {std::min(a.begin, b.begin), std::max(a.end, b.end)};
        }
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        for (int i = 0; i < count; ++i) {
            const Span& span = spans[i];
            if (span.empty()) continue;
            if (!picture) {
                const SDL_Rect run{span.begin, y, span.end - span.begin, 1};
                blendFill(target, run, s.colour, run);
                continue;
            }
            const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + (y - pixels.y) * picture->pitch;
            const auto* source = reinterpret_cast<const std::uint32_t*>(row);
            blendPixels(source + (span.begin - pixels.x), out + span.begin, span.end - span.begin, s.colour);
        }
    }
}

}  // namespace nf
