#include "engine/ChangeDetector.h"

#include <algorithm>

namespace nf {

namespace {
// Rectangles this close are drawn as one: a band of the picture drawn twice costs more than a few pixels more.
constexpr int nearPixels = 8;

long areaOf(const SDL_Rect& r) { return long(r.w) * r.h; }

bool near(const SDL_Rect& a, const SDL_Rect& b) {
    const SDL_Rect grown{a.x - nearPixels, a.y - nearPixels, a.w + 2 * nearPixels, a.h + 2 * nearPixels};
    return SDL_HasIntersection(&grown, &b);
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
}  // namespace

void ChangeDetector::begin() {
    // Room for a busy frame of the game from the first frame on, as the drawing queue has.
    if (commands_.capacity() == 0) {
        commands_.reserve(2048);
        shown_.reserve(2048);
    }
    commands_.clear();
}

void ChangeDetector::add(std::vector<SDL_Rect>& rectangles, const SDL_Rect& bounds, const SDL_Rect& picture) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&bounds, &picture, &r)) return;
    for (std::size_t i = 0; i < rectangles.size();) {
        if (near(rectangles[i], r)) {
            r = unionOf(rectangles[i], r);
            rectangles.erase(rectangles.begin() + std::ptrdiff_t(i));
            i = 0;  // the grown rectangle may meet one passed over
        } else {
            ++i;
        }
    }
    if (rectangles.size() < maxRectangles) {
        rectangles.push_back(r);
        return;
    }
    // Into the one it grows least.
    std::size_t best = 0;
    long growth = 0;
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        const long g = areaOf(unionOf(rectangles[i], r)) - areaOf(rectangles[i]);
        if (i == 0 || g < growth) best = i, growth = g;
    }
    const SDL_Rect merged = unionOf(rectangles[best], r);
    rectangles.erase(rectangles.begin() + std::ptrdiff_t(best));
    add(rectangles, merged, picture);
}

ChangeDetector::Change ChangeDetector::compare(const SDL_Rect& picture, std::vector<SDL_Rect>& rectangles) const {
    rectangles.clear();
    if (!known_) return Change::Whole;
    const std::size_t now = commands_.size(), before = shown_.size();
    if (now == before) {
        for (std::size_t i = 0; i < now; ++i)
            if (!commands_[i].samePixels(shown_[i])) {
                add(rectangles, commands_[i].bounds, picture);
                add(rectangles, shown_[i].bounds, picture);
            }
    } else {
        // A call came or went: what lies between the equal beginnings and the equal ends changed.
        const std::size_t shorter = std::min(now, before);
        std::size_t first = 0;
        while (first < shorter && commands_[first].samePixels(shown_[first])) ++first;
        std::size_t last = 0;
        while (last < shorter - first && commands_[now - 1 - last].samePixels(shown_[before - 1 - last])) ++last;
        for (std::size_t i = first; i < now - last; ++i) add(rectangles, commands_[i].bounds, picture);
        for (std::size_t i = first; i < before - last; ++i) add(rectangles, shown_[i].bounds, picture);
    }
    if (rectangles.empty()) return Change::None;
    long dirty = 0;
    for (const SDL_Rect& r : rectangles) dirty += areaOf(r);
    if (2 * dirty > areaOf(picture)) return Change::Whole;
    // SDL's own scaled and turned copies are not known to come out the same when clipped.
    for (const DrawCommand& c : commands_)
        if (!c.direct)
            for (const SDL_Rect& r : rectangles)
                if (SDL_HasIntersection(&c.bounds, &r)) return Change::Whole;
    return Change::Some;
}

}  // namespace nf
