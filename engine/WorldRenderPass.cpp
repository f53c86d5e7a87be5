/*
 * Gathers the world's drawables of three kinds into one list, sorts it back to front and lets each
 * draw itself through the first camera found; without a camera nothing is drawn.
 */
#include "engine/WorldRenderPass.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

namespace nf {

template <class T>
void WorldRenderPass::collect(const World& world, std::vector<T*>& found) {
    found.clear();
    world.findAll(found);
    order_.insert(order_.end(), found.begin(), found.end());
}

void WorldRenderPass::draw(const World& world, Renderer& renderer) {
    const Camera* camera = world.findFirst<Camera>();
    if (!camera) return;
    order_.clear();
    collect(world, sprites_);
    collect(world, labels_);
    collect(world, particles_);
    // The creation index settles equal sorting orders, which std::sort alone may leave in any
    // order.
    std::sort(order_.begin(), order_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    for (WorldDrawable* d : order_) d->draw(renderer, *camera);
}

}  // namespace nf
