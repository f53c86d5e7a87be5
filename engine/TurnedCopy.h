// A picture turned about a point and blended onto the software renderer's target, pixel for pixel as the
// renderer's own turned copies come out: the same bounding box, the same fixed-point walk over the picture
// and the same mix of its four nearest pixels, then the blend of a plain copy.
//
// - Any rows of the target can be drawn on their own and give exactly those rows of the whole copy.
// - Only for one picture pixel per target pixel, unflipped, turned by anything but a multiple of a right
//   angle (the renderer turns those another way).
#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <optional>

struct SDL_Surface;

namespace nf {

class TurnedCopy {
public:
    // The part `from` of a picture, its top-left at (x, y) of the target before turning, turned clockwise
    // by degrees about centre (from that corner, in target pixels); nothing if it is not such a turn.
    static std::optional<TurnedCopy> make(const SDL_Rect& from, int x, int y, double degrees, SDL_FPoint centre);

    // The target pixels it may write.
    const SDL_Rect& bounds() const { return bounds_; }
    // Blends the copy's pixels inside clip, every channel times the tint (ARGB) first.
    void draw(const SDL_Surface& picture, SDL_Surface& target, const SDL_Rect& clip, std::uint32_t tint) const;

private:
    TurnedCopy() = default;
    // The turned pixels of one target row from column `first` on, transparent where the picture is not.
    void sample(const SDL_Surface& picture, int row, int first, int count, std::uint32_t* out) const;

    SDL_Rect from_{};
    SDL_Rect bounds_{};
    SDL_FPoint centre_{};
    int turnedLeft_ = 0, turnedTop_ = 0;  // the bounds' top-left from the unturned copy's
    int icos_ = 0, isin_ = 0;  // 16.16 steps through the picture per target column
};

}  // namespace nf
