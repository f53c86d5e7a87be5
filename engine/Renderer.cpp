#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SvgArt.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Window.h"

namespace nf {

namespace {
Renderer* g_current = nullptr;

SDL_FRect toOutput(const Letterbox& box, const Rect& r) {
    Vec2 topLeft = box.toTarget({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * box.scale, r.height * box.scale};
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
}  // namespace

// One texture copy in output pixels, as SDL takes it.
struct Renderer::Copy {
    SDL_Rect source;
    SDL_FRect target;
    SDL_FPoint centre;  // relative to the target's top-left
    double angle;       // clockwise, as SDL turns
    int flip;
    Color tint;
};

void Renderer::RendererDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

Renderer& Renderer::current() { return *g_current; }

Renderer::Renderer(Window* window) : window_(window) {
    g_current = this;
    if (!window_) return;
    sdl_ = window_->sdlRenderer();
    bakeTints_ = isSoftware(sdl_);
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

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
    bakeTints_ = true;
    return sdl_;
}

bool Renderer::beginFrame(bool captureWanted) {
    drawing_ = false;
    if (!window_ && !captureWanted && !alwaysDraw_) return false;
    SDL_Renderer* r = sdlRenderer();
    int w = 0, h = 0;
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    letterbox_ = Letterbox::fit(w, h);
    if (letterbox_.width <= 0 || letterbox_.height <= 0) return false;  // a minimised window

    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect picture{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    SDL_RenderSetClipRect(r, &picture);
    if (background != Color::black) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, channelByte(background.r), channelByte(background.g), channelByte(background.b), 255);
        SDL_RenderFillRect(r, &picture);
    }
    drawing_ = true;
    ++framesDrawn_;
    return true;
}

void Renderer::drawUi() {
    if (!drawing_) return;
    for (auto& pass : passes_) pass.draw(*this);
}

void Renderer::endFrame() {
    if (drawing_ && window_) SDL_RenderPresent(sdl_);
    drawing_ = false;
}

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

void Renderer::copy(const Texture& texture, const Copy& c) {
    // Skip what lies wholly outside the picture; turned copies are bounded by the circle about their centre.
    float x0 = c.target.x, y0 = c.target.y, x1 = c.target.x + c.target.w, y1 = c.target.y + c.target.h;
    if (c.angle != 0) {
        const float radius = std::hypot(std::max(c.centre.x, c.target.w - c.centre.x),
                                        std::max(c.centre.y, c.target.h - c.centre.y));
        const float cx = c.target.x + c.centre.x, cy = c.target.y + c.centre.y;
        x0 = cx - radius, x1 = cx + radius, y0 = cy - radius, y1 = cy + radius;
    }
    if (x1 < float(letterbox_.x) || y1 < float(letterbox_.y) || x0 > float(letterbox_.x + letterbox_.width) ||
        y0 > float(letterbox_.y + letterbox_.height))
        return;
    SDL_Texture* t = texture.sdl();
    SDL_SetTextureColorMod(t, channelByte(c.tint.r), channelByte(c.tint.g), channelByte(c.tint.b));
    SDL_SetTextureAlphaMod(t, channelByte(c.tint.a));
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl_, t, &c.source, &c.target);
    else
        SDL_RenderCopyExF(sdl_, t, &c.source, &c.target, c.angle, &c.centre, SDL_RendererFlip(c.flip));
}

void Renderer::drawTexture(const Texture& texture, const Rect& d, const DrawOptions& o) {
    if (!drawing_ || o.tint.a <= 0 || d.width <= 0 || d.height <= 0) return;
    const float w = float(texture.width()), h = float(texture.height());
    Copy c;
    c.source = {int(std::lround(o.source.x * w)), int(std::lround((1 - o.source.y - o.source.height) * h)),
                int(std::lround(o.source.width * w)), int(std::lround(o.source.height * h))};
    if (c.source.w <= 0 || c.source.h <= 0) return;
    c.target = toOutput(letterbox_, d);
    c.centre = {o.pivot.x * c.target.w, (1 - o.pivot.y) * c.target.h};
    c.angle = -o.rotation;
    c.flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
    c.tint = o.tint;
    copy(texture, c);
}

void Renderer::drawArt(SvgArt& art, const Rect& d, const DrawOptions& o) {
    if (!drawing_ || o.tint.a <= 0 || d.width <= 0 || d.height <= 0 || o.source.width <= 0 || o.source.height <= 0)
        return;
    // The whole picture's size in output pixels; the source part of it covers the destination.
    const float wholeWidth = d.width * letterbox_.scale / o.source.width;
    const float wholeHeight = d.height * letterbox_.scale / o.source.height;
    const Vec2 natural = art.size();
    const int width = int(std::lround(std::max(wholeWidth, wholeHeight * natural.x / natural.y)));
    SDL_Renderer* r = sdlRenderer();
    const Texture* raster = art.raster(r, width, framesDrawn_, bakeTints_ ? &o.tint : nullptr);
    if (!raster) {
        fillRect(d, Color::magenta, o.rotation, o.pivot);
        return;
    }
    DrawOptions drawn = o;
    if (bakeTints_) drawn.tint = Color::white;
    if (o.source != Rect{0, 0, 1, 1}) {
        drawTexture(*raster, d, drawn);
        return;
    }
    // A whole picture is copied at its raster's own pixel size, a fraction of a pixel off at most, so that
    // it lands one to one: sharpest, and the software renderer's fast path.
    Rect snapped = d;
    const float rw = float(raster->width()), rh = float(raster->height());
    if (std::abs(rw - wholeWidth) < 1) snapped.width = rw / letterbox_.scale;
    if (std::abs(rh - wholeHeight) < 1) snapped.height = rh / letterbox_.scale;
    snapped.x = d.x + (d.width - snapped.width) * o.pivot.x;
    snapped.y = d.y + (d.height - snapped.height) * o.pivot.y;
    drawTexture(*raster, snapped, drawn);
}

void Renderer::fillRect(const Rect& d, const Color& color, float rotation, Vec2 pivot) {
    if (!drawing_ || color.a <= 0 || d.width <= 0 || d.height <= 0) return;
    if (rotation == 0) {
        const SDL_FRect target = toOutput(letterbox_, d);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, channelByte(color.r), channelByte(color.g), channelByte(color.b),
                               channelByte(color.a));
        SDL_RenderFillRectF(sdl_, &target);
        return;
    }
    if (!white_) {
        SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (pixel) SDL_FillRect(pixel.get(), nullptr, 0xffffffff);
        white_ = Texture::fromSurface(sdl_, pixel);
        if (!white_) return;
    }
    DrawOptions o;
    o.rotation = rotation;
    o.pivot = pivot;
    o.tint = color;
    drawTexture(*white_, d, o);
}

void Renderer::drawText(Text& text, Vec2 anchor, const Color& color, float rotation) {
    if (drawing_) text.draw(*this, anchor, color, rotation);
}

SDL_Surface* Renderer::readPicture() {
    if (!drawing_) return nullptr;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, letterbox_.width, letterbox_.height, 24, SDL_PIXELFORMAT_RGB24);
    const SDL_Rect area{letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height};
    if (picture && SDL_RenderReadPixels(sdl_, &area, SDL_PIXELFORMAT_RGB24, picture->pixels, picture->pitch) == 0)
        return picture;
    Log::error(std::string("cannot read the drawn picture: ") + SDL_GetError());
    SDL_FreeSurface(picture);
    return nullptr;
}

}  // namespace nf
