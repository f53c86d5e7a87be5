/*
 * Turns draw calls in y-up reference coordinates into commands in output pixels, and draws these
 * through SDL or, on the software renderer, straight into its surface by a queue. Between
 * beginFrame and endFrame commands run at once or, when unchanged frames are to be skipped, are
 * recorded; endFrame then draws nothing, some rectangles or the whole. Code that needs real pixels
 * or SDL itself in mid-frame first forces the recording out. Both ways of drawing share one
 * surface, so pending work of one is finished before the other draws. While preparing, the same
 * draw calls only make rasters and textures ready.
 */
#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/AlphaRuns.h"
#include "engine/CurrentInstance.h"
#include "engine/DrawQueue.h"
#include "engine/Log.h"
#include "engine/SvgArt.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/TurnedCopy.h"
#include "engine/Window.h"

namespace nf {

namespace {

// Output rows run downwards, so the rectangle's upper edge, y plus height, gives the target's y.
SDL_FRect toOutput(const Letterbox& box, const Rect& r) {
    Vec2 topLeft = box.toTarget({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * box.scale, r.height * box.scale};
}

// Alpha lands in the top byte: opaque red becomes 0xffff0000.
std::uint32_t argb(const Color& c) {
    return std::uint32_t(channelByte(c.a)) << 24 | std::uint32_t(channelByte(c.r)) << 16 |
           std::uint32_t(channelByte(c.g)) << 8 | channelByte(c.b);
}

// Whether the source rectangle lies inside the picture.
bool inside(const SDL_Surface* pixels, const SDL_Rect& source) {
    return pixels && source.x >= 0 && source.y >= 0 && source.x + source.w <= pixels->w &&
           source.y + source.h <= pixels->h;
}
bool oneToOne(const SDL_Surface* pixels, const SDL_Rect& source, const SDL_Rect& to) {
    return to.w == source.w && to.h == source.h && inside(pixels, source);
}
// Placed exactly where the software renderer would place it, truncated to whole pixels.
SDL_Rect truncated(const SDL_FRect& r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }

// Whole pixels around the span, with a margin on each side for the rounding of whoever draws it.
SDL_Rect around(float x0, float y0, float x1, float y1, int margin = 1) {
    // A span from 10.2 to 20.5 with margin 1 starts at 9 and is 13 wide, so it covers pixels 9 to
    // 21.
    const int left = int(std::floor(x0)) - margin, top = int(std::floor(y0)) - margin;
    return {left, top, int(std::ceil(x1)) + margin - left, int(std::ceil(y1)) + margin - top};
}
}  // namespace

void Renderer::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

Renderer& Renderer::current() { return CurrentInstance<Renderer>::get(); }

// Without a window sdl_ stays null here, and sdlRenderer makes an off-screen one when first asked.
Renderer::Renderer(Window* window) : window_(window) {
    CurrentInstance<Renderer>::set(*this);
    dirty_.reserve(ChangeDetector::maxRectangles + 1);
    if (!window_) return;
    sdl_ = window_->sdlRenderer();
    software_ = isSoftwareRenderer(sdl_);
}

Renderer::~Renderer() {
    CurrentInstance<Renderer>::clear(*this);
}

// A failure is remembered, so it is logged once and later calls return null without trying again.
SDL_Renderer* Renderer::sdlRenderer() {
    if (sdl_ || offscreenFailed_) return sdl_;
    // The software renderer draws into a plain surface: no video driver, no window, real pixels to save.
    offscreen_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, int(Screen::width), int(Screen::height), 32, SDL_PIXELFORMAT_RGB888));
    if (offscreen_) offscreenRenderer_.reset(SDL_CreateSoftwareRenderer(offscreen_.get()));
    if (!offscreenRenderer_) {
        offscreenFailed_ = true;
        Log::error(std::string("cannot draw off-screen: ") + SDL_GetError());
        return nullptr;
    }
    sdl_ = offscreenRenderer_.get();
    software_ = true;
    return sdl_;
}

// False when there is no renderer, its size cannot be read, or the picture would have no area.
bool Renderer::fitLetterbox(SDL_Renderer* r, int& w, int& h) {
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    letterbox_ = Letterbox::fit(w, h);
    return letterbox_.width > 0 && letterbox_.height > 0;
}

// The frame's state is reset before any early return, so draw calls after a refused frame find
// drawing_ false and do nothing.
bool Renderer::beginFrame(bool captureWanted) {
    drawing_ = false;
    detecting_ = false;
    toShow_ = Shown::Nothing;
    if (!window_ && !captureWanted && !alwaysDraw_) return false;
    SDL_Renderer* r = sdlRenderer();
    int w = 0, h = 0;
    if (!fitLetterbox(r, w, h)) return false;
    // Only frames that get this far are counted. The same number marks recorded textures, which
    // textureGoing relies on.
    textures_.age(++frame_);

    const SDL_Rect picture = pictureRect();
    clip_ = picture;
    // A null target sends everything through SDL: so it is for other renderers, with direct blits
    // off, and for surfaces that need locking or have a format the direct drawing cannot write.
    directTarget_ = software_ && directBlits_ ? blitTarget() : nullptr;
    if (directTarget_ && (!AlphaRuns::drawsOnto(*directTarget_) || SDL_MUSTLOCK(directTarget_))) directTarget_ = nullptr;
    drawing_ = true;
    detecting_ = skipUnchanged_;
    if (detecting_) {
        // A new window surface holds none of the picture shown.
        if (directTarget_ != shownTarget_ || (directTarget_ && directTarget_->pixels != shownPixels_)) changes_.forget();
        changes_.begin();
        unrecorded_ = false;
        recording_ = true;
    } else {
        // Commands will run as they are issued, so the output must be cleared now.
        beginWhole();
    }
    // The picture's fill; a backdrop over all of it hides it. Black is what the renderer's own clear left.
    if (directTarget_ || background != Color::black) {
        // On a direct target even black is issued: beginWhole clears only the bars there, and a
        // rectangle drawn again needs this fill beneath it.
        DrawCommand fill;
        fill.kind = DrawCommand::Kind::Fill;
        fill.direct = directTarget_ != nullptr;
        fill.target = {float(picture.x), float(picture.y), float(picture.w), float(picture.h)};
        // Whatever alpha the background has, the fill must fully replace the last picture.
        fill.tint = background.withAlpha(1);
        fill.bounds = picture;
        issue(fill);
    }
    return true;
}

void Renderer::beginWhole() {
    SDL_Renderer* r = sdl_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const SDL_Rect picture = pictureRect();
    // The bars lie outside the picture, so the clip is lifted for them and set to the picture
    // again at the end.
    SDL_RenderSetClipRect(r, nullptr);
    if (directTarget_) {
        // Only the bars are cleared here; the picture's fill is queued.
        const SDL_Rect bars[] = {{0, 0, w, picture.y},
                                 {0, picture.y + picture.h, w, h - picture.y - picture.h},
                                 {0, picture.y, picture.x, picture.h},
                                 {picture.x + picture.w, picture.y, w - picture.x - picture.w, picture.h}};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        for (const SDL_Rect& bar : bars) {
            // With an 800 by 600 picture centred in 1000 by 600, the top and bottom bars have no
            // height and are skipped; those at the sides are 100 wide.
            if (bar.w <= 0 || bar.h <= 0) continue;
            SDL_RenderFillRect(r, &bar);
            sdlDrew_ = true;
        }
    } else {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_RenderSetClipRect(r, &picture);
    ++framesDrawn_;
    toShow_ = Shown::Whole;
}

// While recording, a command is only kept. Once the recording has been forced out early, later
// commands are both recorded and run at once, so the frame still ends with a full list to compare.
void Renderer::issue(const DrawCommand& c) {
    if (detecting_) {
        changes_.record(c);
        if (c.texture) c.texture->markRecorded(frame_);
    }
    if (!recording_) run(c);
}

void Renderer::run(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Copy: drawCopy(*c.texture, c); break;
        case DrawCommand::Kind::Fill: drawFill(c); break;
        case DrawCommand::Kind::Sweep:
            if (DrawQueue* queue = directQueue()) queue->sweep({c.target, c.degrees, argb(c.tint)}, c.texture);
            break;
    }
}

// Before the frame's end there is no full list to compare, so everything so far is drawn whole. At
// the end the detector decides between nothing, the rectangles in dirty_ and the whole.
void Renderer::drawRecorded(bool frameEnds) {
    if (!recording_) return;
    // Cleared first, so that what is issued from here on runs at once.
    recording_ = false;
    const SDL_Rect picture = pictureRect();
    const ChangeDetector::Change change =
        frameEnds ? changes_.compare(picture, dirty_) : ChangeDetector::Change::Whole;
    // toShow_ stays at Nothing, so endFrame shows nothing either.
    if (change == ChangeDetector::Change::None) return;
    if (change == ChangeDetector::Change::Whole) {
        beginWhole();
        for (const DrawCommand& c : changes_.commands()) run(c);
        return;
    }
    // Only direct calls touch the rectangles: each is drawn from what lies on it, clipped to it.
    for (const SDL_Rect& r : dirty_) {
        // directQueue hands clip_ to the queue, so a command lying on two rectangles runs twice,
        // each time cut to one of them. The full picture must be put back after the loop.
        clip_ = r;
        for (const DrawCommand& c : changes_.commands())
            if (SDL_HasIntersection(&c.bounds, &r)) run(c);
    }
    clip_ = picture;
    ++framesDrawn_;
    ++framesPatched_;
    toShow_ = Shown::Rectangles;
}

// Recorded commands hold plain pointers to textures. If one used in this frame's recording is
// about to go, the recording is run now, while the pointer still holds.
void Renderer::textureGoing(const Texture& texture) {
    Renderer* current = CurrentInstance<Renderer>::find();
    if (current && current->recording_ && texture.recordedIn() == current->frame_) current->drawRecorded(false);
}

void Renderer::drawUi() {
    if (!drawsOrPrepares()) return;
    for (auto& pass : passes_) pass.draw(*this);
}

// Refused while a frame is being drawn. The letterbox is fitted here because raster sizes depend
// on its scale.
bool Renderer::beginPreparing(Preparing what) {
    int w = 0, h = 0;
    preparing_ = !drawing_ && fitLetterbox(sdlRenderer(), w, h) ? what : Preparing::No;
    preparingSince_ = SDL_GetPerformanceCounter();
    preparingMade_ = false;
    preparedAll_ = true;
    // The threads of direct drawing start with the first drawn frame's queue.
    if (preparing_ != Preparing::No && software_ && directBlits_ && !queue_) queue_ = std::make_unique<DrawQueue>();
    return preparing_ != Preparing::No;
}

void Renderer::endPreparing() { preparing_ = Preparing::No; }

// Nothing is refused until something has been made, so every round gets at least one raster done
// however short its budget. With a budget of 5 ms and a first raster that took 8 ms, the next
// picture is turned away and preparedAll_ turns false, which refuses the rest of the round. A
// budget of zero or less sets no limit.
bool Renderer::preparingTimeIsUp() {
    if (!preparedAll_) return true;
    if (!preparingMade_ || preparingSeconds_ <= 0) return false;
    const double spent =
        double(SDL_GetPerformanceCounter() - preparingSince_) / double(SDL_GetPerformanceFrequency());
    if (spent < preparingSeconds_) return false;
    preparedAll_ = false;
    return true;
}

// The order matters: the recording fills the queue, the queue fills the surface, and only then is
// the surface shown.
void Renderer::endFrame() {
    drawRecorded(true);
    drawQueued();
    if (detecting_) {
        // Someone drew with SDL outside the commands, so the list does not describe the picture on
        // show and must not serve the next comparison.
        if (unrecorded_) changes_.forget();
        else changes_.shown();
        // beginFrame compares these with the new frame's surface to notice that it was replaced.
        shownTarget_ = directTarget_;
        shownPixels_ = directTarget_ ? directTarget_->pixels : nullptr;
    }
    if (window_ && toShow_ == Shown::Whole) SDL_RenderPresent(sdl_);
    if (window_ && toShow_ == Shown::Rectangles) {
        // The software renderer shows its window surface; only what was drawn again is sent.
        SDL_RenderFlush(sdl_);
        SDL_Window* window = SDL_RenderGetWindow(sdl_);
        // If the rectangles cannot be sent, the whole picture is presented instead.
        if (!window || SDL_UpdateWindowSurfaceRects(window, dirty_.data(), int(dirty_.size())) != 0)
            SDL_RenderPresent(sdl_);
    }
    drawing_ = false;
    detecting_ = false;
    toShow_ = Shown::Nothing;
}

// Passes stay sorted by order, and a new one goes behind those of equal order: adding 10 to 0, 10,
// 20 puts it third. Ids only count up, so an old id does not come to mean a later pass.
int Renderer::addUiPass(int order, UiPass pass) {
    const int id = nextPassId_++;
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{id, order, std::move(pass)});
    return id;
}

void Renderer::removeUiPass(int id) {
    std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

// Takes a command with its source, target, turn and tint set, and adds what drawing and comparing
// need. While preparing, nothing is issued.
void Renderer::copy(const Texture& texture, DrawCommand& c) {
    if (preparing_ != Preparing::No) {
        // Wherever it would land: what is prepared is mostly out of sight yet. The renderer's own texture is a
        // second copy of the pixels, made ready only for small pictures.
        if (!drawnDirectly(texture, c) && TextureCache::small(texture.width(), texture.height()))
            texture.sdl();
        return;
    }
    // Skip what lies wholly outside the picture; turned copies are bounded by the circle about their centre.
    float x0 = c.target.x, y0 = c.target.y, x1 = c.target.x + c.target.w, y1 = c.target.y + c.target.h;
    // The radius reaches the corner farthest from the turning point: a 30 by 40 target turned
    // about its middle has radius 25, so a box of 50 by 50 holds it at any angle.
    if (c.angle != 0) {
        const float radius = std::hypot(std::max(c.centre.x, c.target.w - c.centre.x),
                                        std::max(c.centre.y, c.target.h - c.centre.y));
        const float cx = c.target.x + c.centre.x, cy = c.target.y + c.centre.y;
        x0 = cx - radius, x1 = cx + radius, y0 = cy - radius, y1 = cy + radius;
    }
    if (x1 < float(letterbox_.x) || y1 < float(letterbox_.y) || x0 > float(letterbox_.x + letterbox_.width) ||
        y0 > float(letterbox_.y + letterbox_.height))
        return;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = &texture;
    c.pixels = texture.stamp();
    // Decided before the bounds, whose margin depends on it.
    c.direct = directTarget_ && drawnDirectly(texture, c);
    // SDL's own turned copies are placed with roundings of their own; a direct one knows its box.
    c.bounds = around(x0, y0, x1, y1, c.direct ? 1 : 2);
    // The circle is wider than the turned picture, and the copy's own box with one pixel around it
    // keeps the area to draw again small.
    if (c.direct && c.angle != 0) {
        const SDL_Rect to = truncated(c.target);
        if (const std::optional<TurnedCopy> turned = TurnedCopy::make(c.source, to.x, to.y, c.angle, c.centre)) {
            const SDL_Rect& box = turned->bounds();
            c.bounds = {box.x - 1, box.y - 1, box.w + 2, box.h + 2};
        }
    }
    issue(c);
}

// Tries the ways in turn: one to one and unflipped, turned or not; then unturned at any size,
// flipped or not; then SDL for the rest. A direct way that returns false has drawn nothing, so the
// next can take over.
void Renderer::drawCopy(const Texture& texture, const DrawCommand& c) {
    if (c.flip == SDL_FLIP_NONE && blit(texture, c)) return;
    if (c.angle == 0 && blitScaled(texture, c)) return;
    SDL_Texture* t = texture.sdl();
    if (!t) return;
    // What is queued was issued earlier and must lie beneath this copy.
    drawQueued();
    // SDL keeps these on the texture from one copy to the next, so they are set each time.
    SDL_SetTextureColorMod(t, channelByte(c.tint.r), channelByte(c.tint.g), channelByte(c.tint.b));
    SDL_SetTextureAlphaMod(t, channelByte(c.tint.a));
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl_, t, &c.source, &c.target);
    else
        SDL_RenderCopyExF(sdl_, t, &c.source, &c.target, c.angle, &c.centre, SDL_RendererFlip(c.flip));
}

// The surface the software renderer draws into: the off-screen one, or else the window's.
SDL_Surface* Renderer::blitTarget() {
    if (offscreen_) return offscreen_.get();
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

// For drawing with SDL past the commands: all that was issued so far is put on the surface first,
// so that the caller's drawing lands on top.
SDL_Renderer* Renderer::sdlToDrawWith() {
    drawRecorded(false);
    // Tells endFrame that the recorded commands no longer account for the whole picture.
    if (detecting_) unrecorded_ = true;
    drawQueued();
    return sdlRenderer();
}

// Null means the caller must draw through SDL or not at all. SDL batches its calls, so if it may
// have drawn since the last direct call it is flushed first; otherwise its older drawing could
// land over newer direct pixels.
DrawQueue* Renderer::directQueue() {
    if (!directTarget_ || !drawing_) return nullptr;
    if (!queue_) queue_ = std::make_unique<DrawQueue>();
    if (sdlDrew_) SDL_RenderFlush(sdl_);
    sdlDrew_ = false;
    queue_->target(*directTarget_, clip_);
    return queue_.get();
}

void Renderer::drawQueued() {
    if (queue_) queue_->draw();
    // Callers may go on to draw with SDL, so the next direct call has to flush.
    sdlDrew_ = true;
}

// Must agree with what blit and blitScaled accept. It does not ask for a direct target, so it also
// answers while preparing, when no frame is open. Turned copies qualify only unflipped, at their
// own size and where a TurnedCopy can be made.
bool Renderer::drawnDirectly(const Texture& texture, const DrawCommand& c) const {
    const SDL_Rect to = truncated(c.target);
    if (!software_ || !directBlits_ || !inside(texture.blitPixels(), c.source)) return false;
    return c.angle == 0 || (c.flip == SDL_FLIP_NONE && oneToOne(texture.blitPixels(), c.source, to) &&
                            TurnedCopy::make(c.source, to.x, to.y, c.angle, c.centre).has_value());
}

bool Renderer::blitScaled(const Texture& texture, const DrawCommand& c) {
    // Checked before asking for the queue, which may flush SDL.
    if (!inside(texture.blitPixels(), c.source)) return false;
    DrawQueue* queue = directQueue();
    if (!queue) return false;
    const ScaledCopy scaled{c.source, truncated(c.target), (c.flip & SDL_FLIP_HORIZONTAL) != 0,
                            (c.flip & SDL_FLIP_VERTICAL) != 0};
    queue->copy(texture, scaled, argb(c.tint));
    return true;
}

bool Renderer::blit(const Texture& texture, const DrawCommand& c) {
    const SDL_Rect to = truncated(c.target);
    if (!oneToOne(texture.blitPixels(), c.source, to)) return false;
    DrawQueue* queue = directQueue();
    if (!queue) return false;
    if (c.angle == 0) {
        queue->copy(texture, c.source, to.x, to.y, argb(c.tint));
        return true;
    }
    const std::optional<TurnedCopy> turned = TurnedCopy::make(c.source, to.x, to.y, c.angle, c.centre);
    if (turned) queue->copy(texture, *turned, argb(c.tint));
    return turned.has_value();
}

// False means nothing was issued and the caller has to draw the sweep another way. An amount of
// 0.25 makes 90 degrees.
bool Renderer::sweepDirectly(const Rect& area, float amount, const Color& color, const Texture* picture) {
    if (!drawing_ || !directTarget_) return false;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sweep;
    c.direct = true;
    c.target = toOutput(letterbox_, area);
    c.degrees = amount * 360;
    c.tint = color;
    const SDL_Rect pixels = sweepPixels(c.target);
    if (picture) {
        // One to one or not at all: a picture drawn larger or smaller is the renderer's to sample.
        if (!picture->blitPixels() || picture->width() != pixels.w || picture->height() != pixels.h) return false;
        c.texture = picture;
        c.pixels = picture->stamp();
    }
    c.bounds = {pixels.x - 1, pixels.y - 1, pixels.w + 2, pixels.h + 2};
    issue(c);
    return true;
}

// Used at drawing time, not at issue. An area 0.4 pixels wide at x 10.7 fills column 10.
bool Renderer::fillDirectly(const SDL_FRect& area, const Color& color) {
    DrawQueue* queue = directQueue();
    if (!queue) return false;
    // Covering the pixels the software renderer would: truncated, at least one pixel each way.
    queue->fill({int(area.x), int(area.y), std::max(int(area.w), 1), std::max(int(area.h), 1)}, argb(color));
    return true;
}

void Renderer::drawTexture(const Texture& texture, const Rect& d, const DrawOptions& o) {
    if (!drawsOrPrepares() || o.tint.a <= 0 || d.width <= 0 || d.height <= 0) return;
    const float w = float(texture.width()), h = float(texture.height());
    DrawCommand c;
    // The source is given in fractions of the texture with y up, while surface rows run down. For
    // a texture 100 high, y 0 and height 0.25 give rows 75 to 99, the bottom quarter.
    c.source = {int(std::lround(o.source.x * w)), int(std::lround((1 - o.source.y - o.source.height) * h)),
                int(std::lround(o.source.width * w)), int(std::lround(o.source.height * h))};
    // A thin source can round to no pixels at all, and then nothing is drawn.
    if (c.source.w <= 0 || c.source.h <= 0) return;
    c.target = toOutput(letterbox_, d);
    // The pivot counts from the bottom left, SDL's centre from the target's top left.
    c.centre = {o.pivot.x * c.target.w, (1 - o.pivot.y) * c.target.h};
    // SDL turns clockwise for positive angles, the options turn the other way.
    c.angle = -o.rotation;
    c.flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
    c.tint = o.tint;
    copy(texture, c);
}

void Renderer::drawArt(SvgArt& art, const Rect& d, const DrawOptions& o) {
    if (!drawsOrPrepares() || o.tint.a <= 0 || d.width <= 0 || d.height <= 0 || o.source.width <= 0 ||
        o.source.height <= 0)
        return;
    // The whole picture's size in output pixels; the source part of it covers the destination.
    const float wholeWidth = d.width * letterbox_.scale / o.source.width;
    // Showing half the picture's height over 50 units at scale 2 needs a whole picture 200 pixels
    // high.
    const float wholeHeight = d.height * letterbox_.scale / o.source.height;
    const Vec2 natural = art.size();
    // The raster keeps the art's proportions and covers both wanted sizes: for 100 by 80 from art
    // of 200 by 100, the height asks for a width of 160, which wins.
    const int width = int(std::lround(std::max(wholeWidth, wholeHeight * natural.x / natural.y)));
    // Large pictures are passed over before the time check, so they do not make the round count as
    // unfinished.
    if (preparing_ == Preparing::Small && !TextureCache::small(width, int(std::lround(width * natural.y / natural.x))))
        return;
    if (preparing_ != Preparing::No && preparingTimeIsUp()) return;
    SDL_Renderer* r = sdlRenderer();
    // The software renderer's own copies tint slowly, so for them tints are baked into cached copies of the
    // art, and so are steady colours (a ball's), which then blit as plain copies; a fading picture changes
    // its alpha every frame and is tinted by the direct blit as it goes.
    const bool bake = software_ && (!directBlits_ || o.rotation != 0 || o.flipX || o.flipY || channelByte(o.tint.a) == 255);
    // A changed count shows that the call below really rasterised instead of finding a kept
    // raster, and only that counts as work against the budget.
    const int rasterised = art.rasterisations();
    const Texture* raster = art.raster(r, width, frame_, bake ? &o.tint : nullptr);
    if (art.rasterisations() != rasterised && preparing_ != Preparing::No) preparingMade_ = true;
    if (!raster) {
        // Missing art shows as a magenta rectangle. While preparing this draws nothing, since
        // fillRect needs an open frame.
        fillRect(d, Color::magenta, o.rotation, o.pivot);
        return;
    }
    DrawOptions drawn = o;
    // The raster already carries the tint, and applying it again would colour it twice.
    if (bake) drawn.tint = Color::white;
    if (o.source != Rect{0, 0, 1, 1}) {
        drawTexture(*raster, d, drawn);
        return;
    }
    // A whole picture is copied at its raster's own pixel size, a fraction of a pixel off at most, so that
    // it lands one to one: sharpest, and the software renderer's fast path.
    Rect snapped = d;
    const float rw = float(raster->width()), rh = float(raster->height());
    // At scale 2, a width of 50.2 units wants 100.4 pixels; with a raster of 100 it becomes 50
    // units.
    if (std::abs(rw - wholeWidth) < 1) snapped.width = rw / letterbox_.scale;
    if (std::abs(rh - wholeHeight) < 1) snapped.height = rh / letterbox_.scale;
    // The difference is shared out by the pivot, so the pivot point stays where it was: with pivot
    // 0.5, a loss of 0.2 units moves the left edge by 0.1.
    snapped.x = d.x + (d.width - snapped.width) * o.pivot.x;
    snapped.y = d.y + (d.height - snapped.height) * o.pivot.y;
    drawTexture(*raster, snapped, drawn);
}

// Upright fills become a command of their own. Turned ones stretch a single white pixel over the
// rectangle and tint it, which brings the turning and bounds of drawTexture with it.
void Renderer::fillRect(const Rect& d, const Color& color, float rotation, Vec2 pivot) {
    if (!drawing_ || color.a <= 0 || d.width <= 0 || d.height <= 0) return;
    if (rotation == 0) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.direct = directTarget_ != nullptr;
        c.target = toOutput(letterbox_, d);
        c.tint = color;
        c.bounds = around(c.target.x, c.target.y, c.target.x + c.target.w, c.target.y + c.target.h);
        issue(c);
        return;
    }
    if (!white_) {
        SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (pixel) SDL_FillRect(pixel.get(), nullptr, 0xffffffff);
        white_ = Texture::fromSurface(sdl_, pixel);
        // The fill is left out, and the next turned one tries again to make the pixel.
        if (!white_) return;
    }
    DrawOptions o;
    o.rotation = rotation;
    o.pivot = pivot;
    o.tint = color;
    drawTexture(*white_, d, o);
}

void Renderer::drawFill(const DrawCommand& c) {
    if (fillDirectly(c.target, c.tint)) return;
    // Beyond this point SDL draws, so earlier queued drawing has to be on the surface first.
    drawQueued();
    // Blending an opaque colour gives the colour itself, at many times the cost.
    SDL_SetRenderDrawBlendMode(sdl_, channelByte(c.tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, channelByte(c.tint.r), channelByte(c.tint.g), channelByte(c.tint.b),
                           channelByte(c.tint.a));
    SDL_RenderFillRectF(sdl_, &c.target);
}

void Renderer::drawText(Text& text, Vec2 anchor, const Color& color, float rotation) {
    if (drawsOrPrepares()) text.draw(*this, anchor, color, rotation);
}

// A view into the live surface without copying, so later drawing shows through it. It is empty
// when the renderer is not the software one, or its surface needs locking or has another pixel
// layout.
PixelRows Renderer::pictureRows() {
    const SDL_Surface* target = software_ && sdlRenderer() ? blitTarget() : nullptr;
    if (!target || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_RGB888 && target->format->format != SDL_PIXELFORMAT_ARGB8888))
        return {};
    const SDL_Rect area{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    // With a pitch of 4000 bytes, a picture at x 10, y 2 starts 8040 bytes in.
    return {static_cast<const std::uint8_t*>(target->pixels) + area.y * target->pitch + 4 * area.x, target->pitch,
            area.w, area.h};
}

// Gives the frame as drawn so far, and nothing outside a drawn frame. Recording, queue and SDL's
// batch are finished in that order, each feeding the next. Drawing may go on afterwards.
PixelRows Renderer::drawnPicture() {
    if (!drawing_) return {};
    drawRecorded(false);
    drawQueued();
    SDL_RenderFlush(sdl_);
    if (const PixelRows rows = pictureRows(); rows.pixels) return rows;
    const SDL_Rect area{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    const std::size_t pitch = 4 * std::size_t(area.w);
    // The buffer only grows and is used again by the next read, so the returned rows hold until
    // then.
    if (readBack_.size() < pitch * std::size_t(area.h)) readBack_.resize(pitch * std::size_t(area.h));
    if (SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGB888, readBack_.data(), int(pitch)) != 0) {
        Log::error(std::string("cannot read the drawn picture: ") + SDL_GetError());
        return {};
    }
    return {readBack_.data(), int(pitch), area.w, area.h};
}

}  // namespace nf
