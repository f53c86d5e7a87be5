/*
 * Gathers three kinds of drawable into one list, sorts it and draws it through the first camera
 * found. Preparing goes through the same kinds unsorted, straight from the typed lists, then sizes
 * the shared list for later draws. Without a camera both do nothing.
 */
#include "engine/WorldRenderPass.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

namespace nf {

template <class T>
void WorldRenderPass::collect(const World& world, std::vector<T*>& found) {
    found.clear();
    world.findAll(found);
    // Appends, so draw() must empty order_ before the first of its three calls.
    order_.insert(order_.end(), found.begin(), found.end());
}

template <class T>
void WorldRenderPass::prepareEach(const World& world, Renderer& renderer, const Camera& camera,
                                  std::vector<T*>& found) {
    found.clear();
    world.findAllLive(found);
    const bool shown = renderer.preparing() == Renderer::Preparing::Shown;
    // Active drawables match in the Shown phase, inactive ones otherwise, so each live drawable
    // belongs to one phase.
    for (T* d : found)
        if (d->isActiveAndEnabled() == shown) d->prepare(renderer, camera);
}

void WorldRenderPass::prepare(const World& world, Renderer& renderer) {
    const Camera* camera = world.findFirst<Camera>();
    if (!camera) return;
    prepareEach(world, renderer, *camera, sprites_);
    prepareEach(world, renderer, *camera, labels_);
    prepareEach(world, renderer, *camera, particles_);
    // Room to sort every live drawable, should all of them be shown at once.
    order_.reserve(sprites_.size() + labels_.size() + particles_.size());
}

void WorldRenderPass::draw(const World& world, Renderer& renderer) {
    const Camera* camera = world.findFirst<Camera>();
    if (!camera) return;
    order_.clear();
    collect(world, sprites_);
    collect(world, labels_);
    collect(world, particles_);
    // std::sort is not stable, so the unique creation index settles equal orders and keeps
    // overlaps from flickering between frames.
    std::sort(order_.begin(), order_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    for (WorldDrawable* d : order_) d->draw(renderer, *camera);
}

}  // namespace nf
