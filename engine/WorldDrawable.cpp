/*
 * Numbers drawables from one shared counter, so creation indices start at 1 and copies get their
 * own.
 */
#include "engine/WorldDrawable.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

namespace nf {

namespace {
std::uint64_t g_created = 0;
}

WorldDrawable::WorldDrawable() : creationIndex_(++g_created) {}
WorldDrawable::WorldDrawable(const WorldDrawable& other) : sortingOrder(other.sortingOrder), creationIndex_(++g_created) {}

std::uint64_t WorldDrawable::made() { return g_created; }

// The orthographic size is half the view's height: 5 on a 1080-pixel-high screen gives 108.
float pixelsPerWorldUnit(const Camera& camera) { return Screen::height / (2 * camera.orthographicSize); }

}  // namespace nf
