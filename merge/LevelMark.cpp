/*
 * Turns a level into one of three ready-made pictures and hides the renderer when the level has
 * none.
 */
#include "merge/LevelMark.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "merge/Config.h"

namespace {
constexpr std::array<const char*, Config::WEAPON_MAX_LEVEL> pipArt = {
    "sprites/level_1.svg", "sprites/level_2.svg", "sprites/level_3.svg"};
}  // namespace

void LevelMark::awake() { renderer_ = getComponent<nf::SpriteRenderer>(); }

void LevelMark::Show(int level) {
    const bool known = level >= 0 && level < int(pipArt.size());
    // Set before the renderer is tested, so Pips() answers even without one; level 2 gives 3.
    pips_ = known ? level + 1 : 0;
    nf::SpriteRenderer* renderer = renderer_.get();
    if (!renderer) return;
    renderer->setEnabled(known);
    if (known) renderer->setArt(pipArt[std::size_t(level)]);
}
