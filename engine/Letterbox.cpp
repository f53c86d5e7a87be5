#include "engine/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace nf {

Letterbox Letterbox::fit(int targetWidth, int targetHeight) {
    Letterbox box;
    if (targetWidth <= 0 || targetHeight <= 0) return box;
    box.scale = std::min(float(targetWidth) / Screen::width, float(targetHeight) / Screen::height);
    // Whole pixels, so that the bars have hard edges and the picture never bleeds into them.
    box.width = std::min(targetWidth, int(std::lround(Screen::width * box.scale)));
    box.height = std::min(targetHeight, int(std::lround(Screen::height * box.scale)));
    box.x = (targetWidth - box.width) / 2;
    box.y = (targetHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::toTarget(Vec2 screen) const {
    return {float(x) + screen.x * scale, float(y) + (Screen::height - screen.y) * scale};
}

}  // namespace nf
