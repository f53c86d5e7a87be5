// Where the 9:16 reference picture sits in a window or picture of another shape: as large as fits,
// centred, with black bars on the two other sides.
#pragma once
#include "engine/Vec2.h"

namespace nf {

struct Letterbox {
    // The picture's top-left corner and size in target pixels (y down, as windows count).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1;  // target pixels per reference pixel

    static Letterbox fit(int targetWidth, int targetHeight);

    // A reference screen point (y up) as a target pixel position (y down).
    Vec2 toTarget(Vec2 screen) const;
};

}  // namespace nf
