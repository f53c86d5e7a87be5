/*
 * Turns every call into a Command clipped to the current rectangle, keeping turned, scaled and
 * sweep details in side vectors that the command points into by index. Drawing replays the list
 * once per band, so commands must not change while bands run. All that is queued shares one target
 * and clip, which is why target() draws before changing either. Queues also sit in a process-wide
 * list, where a texture about to go finds the one still holding it by batch number.
 */
#include "engine/DrawQueue.h"

#include <SDL.h>

#include <algorithm>

#include "engine/AlphaRuns.h"
#include "engine/Texture.h"

namespace nf {

namespace {
// Narrow enough that the threads share out a frame evenly (a band of many balls takes longer than one of
// backdrop only) and that a band stays in a core's own cache while every command touching it draws there.
constexpr int bandRows = 16;

std::vector<DrawQueue*>& liveQueues() {
    static std::vector<DrawQueue*> queues;
    return queues;
}
std::uint64_t g_nextBatch = 1;

// Rectangles that miss each other may come back with a zero or negative size, so callers test w
// and h with <= 0.
SDL_Rect within(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    SDL_IntersectRect(&a, &b, &r);
    return r;
}
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}
}  // namespace

DrawQueue::DrawQueue(int threads) : threads_(threads), batch_(g_nextBatch++) {
    liveQueues().push_back(this);
    // Room for a busy frame of the game from the start (about 150 KB), so that it does not grow mid-game.
    commands_.reserve(2048);
    turned_.reserve(512);
    sweeps_.reserve(32);
    scaled_.reserve(256);
}

// Leaves the list so that textureGoing never reaches a destroyed queue; commands still queued are
// not drawn.
DrawQueue::~DrawQueue() { std::erase(liveQueues(), this); }

void DrawQueue::target(SDL_Surface& target, const SDL_Rect& clip) {
    const SDL_Rect bounded = within(clip, {0, 0, target.w, target.h});
    if (&target == target_ && SDL_RectEquals(&bounded, &clip_)) return;
    // Must run before the two assignments below: the queued commands were clipped to the old
    // rectangle and belong on the old target.
    draw();
    target_ = &target;
    clip_ = bounded;
}

void DrawQueue::push(const Command& command) {
    if (command.visible.w <= 0 || command.visible.h <= 0) return;
    commands_.push_back(command);
    pixels_ += long(command.visible.w) * command.visible.h;
}

void DrawQueue::copy(const Texture& texture, const SDL_Rect& from, int x, int y, std::uint32_t tint) {
    texture.markQueued(batch_);
    // Both the pixels and the tint must be opaque: a tint of 0x80FFFFFF has alpha 128, so what
    // lies under the copy still shows.
    const bool covers = texture.blitRuns()->opaque() && tint >> 24 == 255;
    push({&texture, within({x, y, from.w, from.h}, clip_), from, x, y, tint, covers});
}

void DrawQueue::copy(const Texture& texture, const TurnedCopy& turned, std::uint32_t tint) {
    const SDL_Rect visible = within(turned.bounds(), clip_);
    // Checked before anything is stored, so a copy wholly outside the clip leaves no entry in
    // turned_ and no mark on the texture.
    if (visible.w <= 0 || visible.h <= 0) return;
    texture.markQueued(batch_);
    turned_.push_back(turned);
    // An index, not a pointer, since turned_ may move its entries as it grows.
    push({&texture, visible, {}, 0, 0, tint, false, int(turned_.size()) - 1});
}

void DrawQueue::copy(const Texture& texture, const ScaledCopy& scaled, std::uint32_t tint) {
    const SDL_Rect visible = within(scaled.to, clip_);
    if (visible.w <= 0 || visible.h <= 0) return;
    texture.markQueued(batch_);
    scaled_.push_back(scaled);
    Command c{&texture, visible, {}, 0, 0, tint, false};
    c.scaled = int(scaled_.size()) - 1;
    push(c);
}

void DrawQueue::fill(const SDL_Rect& area, std::uint32_t argb) {
    push({nullptr, within(area, clip_), {}, 0, 0, argb, argb >> 24 == 255});
}

void DrawQueue::sweep(const Sweep& s, const Texture* picture) {
    const SDL_Rect visible = within(sweepPixels(s.area), clip_);
    if (visible.w <= 0 || visible.h <= 0) return;
    if (picture) picture->markQueued(batch_);
    sweeps_.push_back(s);
    Command c{picture, visible, {}, 0, 0, s.colour, false};
    c.sweep = int(sweeps_.size()) - 1;
    push(c);
}

void DrawQueue::draw() {
    if (commands_.empty()) return;
    // Rounded up so that leftover rows get a band: 50 rows make 4 bands, the last with 2 rows.
    const int bands = (clip_.h + bandRows - 1) / bandRows;
    threads_.run(bands, &DrawQueue::drawBand, this, int(pixels_ / pixelsPerHelper));
    pixels_ = 0;
    commands_.clear();
    turned_.clear();
    sweeps_.clear();
    scaled_.clear();
    // A fresh number stops textures of the batch just drawn from matching this queue when they go.
    batch_ = g_nextBatch++;
}

void DrawQueue::drawBand(void* queue, int band) { static_cast<const DrawQueue*>(queue)->drawBand(band); }

void DrawQueue::drawBand(int band) const {
    const int top = clip_.y + band * bandRows;
    const SDL_Rect rows{clip_.x, top, clip_.w, std::min(bandRows, clip_.y + clip_.h - top)};
    // Searches backwards for the last command that hides the whole band. With 6 commands and such
    // a one at index 3, the loop stops at 4 and the next step makes it 3; with none, drawing
    // starts at 0.
    std::size_t first = commands_.size();
    while (first > 0 && !(commands_[first - 1].covers && contains(commands_[first - 1].visible, rows))) --first;
    first = first > 0 ? first - 1 : 0;
    for (std::size_t i = first; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // Clipping to the band's rows keeps threads from writing the same pixels.
        const SDL_Rect part = within(c.visible, rows);
        if (part.w <= 0 || part.h <= 0) continue;
        // Scaled copies, sweeps and turned copies may carry a texture too, so their indices are
        // tested before the plain copy.
        if (c.scaled >= 0)
            drawScaled(*c.texture->blitPixels(), scaled_[std::size_t(c.scaled)], *target_, part, c.colour);
        else if (c.sweep >= 0)
            drawSweep(*target_, sweeps_[std::size_t(c.sweep)], c.texture ? c.texture->blitPixels() : nullptr, part);
        else if (c.turned >= 0)
            turned_[std::size_t(c.turned)].draw(*c.texture->blitPixels(), *target_, part, c.colour);
        else if (c.texture)
            c.texture->blitRuns()->blit(*c.texture->blitPixels(), c.from, *target_, c.x, c.y, part, c.colour);
        else if (c.covers)
            fillOpaque(*target_, part, c.colour);
        else
            blendFill(*target_, part, c.colour, part);
    }
}

void DrawQueue::textureGoing(const Texture& texture) {
    for (DrawQueue* q : liveQueues())
        if (!q->empty() && texture.queuedBatch() == q->batch_) q->draw();
}

}  // namespace nf
