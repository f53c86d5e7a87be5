#include "engine/AlphaRuns.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nf {

namespace {
const std::uint32_t* row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
}

// c * f / 255, rounded down as the renderer's modulation and the baked tints do.
std::uint32_t scaled(std::uint32_t c, std::uint32_t f) {
    const std::uint32_t x = c * f;
    return (x + 1 + (x >> 8)) >> 8;
}

// Every channel, alpha included, times the tint's, as the renderer's colour and alpha modulation do.
std::uint32_t modulated(std::uint32_t s, std::uint32_t tint) {
    return scaled(s >> 24, tint >> 24) << 24 | scaled((s >> 16) & 0xff, (tint >> 16) & 0xff) << 16 |
           scaled((s >> 8) & 0xff, (tint >> 8) & 0xff) << 8 | scaled(s & 0xff, tint & 0xff);
}

// (s * a + d * (255 - a)) / 255, rounded, for red and blue at once and then green.
std::uint32_t blend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24, na = 255 - a;
    std::uint32_t rb = (s & 0xff00ff) * a + (d & 0xff00ff) * na + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    std::uint32_t g = ((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * na + 0x80;
    g = (g + (g >> 8)) >> 8;
    return 0xff000000 | rb | g << 8;
}

// The blend of the renderer's modulated copies: premultiplied, s * a / 255 + d * (255 - a) / 255, each
// rounded down; the tinted path matches them to the step.
std::uint32_t modulatedBlend(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0xff000000;
    for (int shift : {16, 8, 0})
        out |= (scaled((s >> shift) & 0xff, a) + scaled((d >> shift) & 0xff, 255 - a)) << shift;
    return out;
}

// The blend over a run of pixels, four at a time where the processor can; a source step of 0 blends
// one colour.
void blendRun(const std::uint32_t* source, int sourceStep, std::uint32_t* out, int count, std::uint32_t tint) {
    const bool tinted = tint != AlphaRuns::untinted;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i factor = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    // x / 255 in every 16-bit lane, rounded to nearest, or down.
    auto divided = [&](__m128i x, __m128i bias) {
        x = _mm_add_epi16(x, bias);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i one = _mm_set1_epi16(1);
    auto alphaOf = [](__m128i s) {  // in all four 16-bit lanes of each pixel
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    };
    auto mix = [&](__m128i s, __m128i d) {
        if (!tinted) {
            const __m128i a = alphaOf(s);
            return divided(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), half);
        }
        s = divided(_mm_mullo_epi16(s, factor), one);
        const __m128i a = alphaOf(s);
        return _mm_add_epi16(divided(_mm_mullo_epi16(s, a), one), divided(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), one));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = sourceStep ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i))
                                     : _mm_set1_epi32(int(*source));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i low = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = source[i * sourceStep];
        out[i] = tinted ? modulatedBlend(modulated(s, tint), out[i]) : blend(s, out[i]);
    }
}
}  // namespace

AlphaRuns::AlphaRuns(const SDL_Surface& argb) {
    // Short opaque stretches and short gaps inside a soft edge (the strokes of antialiased text) are cheaper
    // blended with the rest of the run than visited one by one; blending an opaque pixel gives the pixel and
    // a transparent one leaves the target as it was.
    constexpr int shortestCopy = 16, widestGap = 4;
    rowRuns_.reserve(std::size_t(argb.h) + 1);
    for (int y = 0; y < argb.h; ++y) {
        rowRuns_.push_back(std::uint32_t(runs_.size()));
        const std::uint32_t* p = row(argb, y);
        auto alpha = [p](int x) { return p[x] >> 24; };
        for (int x = 0; x < argb.w;) {
            if (alpha(x) == 0) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < argb.w && alpha(x) == 255) ++x;
            if (x - begin >= shortestCopy) {
                runs_.push_back({std::uint16_t(begin), std::uint16_t(x), true});
                continue;
            }
            // A blended run, to the next long opaque stretch or wide gap.
            for (int gap = 0, opaque = 0; x < argb.w; ++x) {
                gap = alpha(x) == 0 ? gap + 1 : 0;
                opaque = alpha(x) == 255 ? opaque + 1 : 0;
                if (gap > widestGap || opaque >= shortestCopy) {
                    x -= gap > widestGap ? gap - 1 : opaque - 1;
                    break;
                }
            }
            int end = x;
            while (end > begin && alpha(end - 1) == 0) --end;
            runs_.push_back({std::uint16_t(begin), std::uint16_t(end), false});
        }
    }
    rowRuns_.push_back(std::uint32_t(runs_.size()));
    runs_.shrink_to_fit();
    for (int y = 0; y < argb.h && opaque_; ++y) {
        const Run* first = runs_.data() + rowRuns_[std::size_t(y)];
        opaque_ = rowRuns_[std::size_t(y) + 1] - rowRuns_[std::size_t(y)] == 1 && first->opaque && first->begin == 0 &&
                  first->end == argb.w;
    }
}

bool AlphaRuns::drawsOnto(const SDL_Surface& target) {
    const SDL_PixelFormat& f = *target.format;
    return f.BytesPerPixel == 4 && f.Rmask == 0xff0000 && f.Gmask == 0xff00 && f.Bmask == 0xff;
}

void AlphaRuns::blit(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& target, int x, int y,
                     const SDL_Rect& clip, std::uint32_t tint) const {
    // The visible part in target pixels, then the picture's columns that land there.
    const int left = std::max({x, clip.x, 0}), right = std::min({x + from.w, clip.x + clip.w, target.w});
    const int top = std::max({y, clip.y, 0}), bottom = std::min({y + from.h, clip.y + clip.h, target.h});
    if (left >= right || top >= bottom) return;
    const int shiftX = from.x - x, shiftY = from.y - y;
    const int firstColumn = left + shiftX, endColumn = right + shiftX;
    for (int ty = top; ty < bottom; ++ty) {
        const int sy = ty + shiftY;
        const std::uint32_t* source = row(picture, sy);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + ty * target.pitch);
        // Runs are in order: start at the first that ends past the left edge, stop at the right one.
        const Run* r = std::partition_point(runs_.data() + rowRuns_[std::size_t(sy)],
                                            runs_.data() + rowRuns_[std::size_t(sy) + 1],
                                            [&](const Run& run) { return int(run.end) <= firstColumn; });
        const Run* last = runs_.data() + rowRuns_[std::size_t(sy) + 1];
        for (; r != last && int(r->begin) < endColumn; ++r) {
            const int begin = std::max(int(r->begin), firstColumn), end = std::min(int(r->end), endColumn);
            if (r->opaque && tint == untinted) {
                std::memcpy(out + (begin - shiftX), source + begin, std::size_t(end - begin) * 4);
            } else {
                blendRun(source + begin, 1, out + (begin - shiftX), end - begin, tint);
            }
        }
    }
}

void blendFill(SDL_Surface& target, const SDL_Rect& area, std::uint32_t argb, const SDL_Rect& clip) {
    const int left = std::max({area.x, clip.x, 0}), right = std::min({area.x + area.w, clip.x + clip.w, target.w});
    const int top = std::max({area.y, clip.y, 0}), bottom = std::min({area.y + area.h, clip.y + clip.h, target.h});
    for (int y = top; y < bottom; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        blendRun(&argb, 0, out + left, right - left, AlphaRuns::untinted);
    }
}

void blendPixels(const std::uint32_t* source, std::uint32_t* out, int count, std::uint32_t tint) {
    blendRun(source, 1, out, count, tint);
}

void fillOpaque(SDL_Surface& target, const SDL_Rect& area, std::uint32_t argb) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        std::fill_n(out + area.x, area.w, argb | 0xff000000);
    }
}

}  // namespace nf
