#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/AlphaRuns.h"
#include "engine/DrawQueue.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace nf {

namespace {
SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pictures are made at the size they are drawn; linear filtering only smooths the odd fractional pixel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

bool isSoftwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

Texture::Texture(SDL_Renderer* renderer, SDL_Texture* texture, SurfacePtr pixels, std::uint32_t format)
    : renderer_(renderer), texture_(texture), pixels_(std::move(pixels)), format_(format) {}

std::unique_ptr<Texture> Texture::fromSurface(SDL_Renderer* renderer, const SurfacePtr& surface) {
    if (!surface || !renderer) return nullptr;
    const int w = surface->w, h = surface->h;
    if (isSoftwareRenderer(renderer)) {
        // In the order of the renderer's XRGB target.
        SurfacePtr pixels(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pixels) return nullptr;
        auto texture = std::unique_ptr<Texture>(new Texture(renderer, nullptr, std::move(pixels), surface->format->format));
        texture->runs_ = std::make_unique<AlphaRuns>(*texture->pixels_);
        texture->width_ = w, texture->height_ = h;
        return texture;
    }
    SDL_Texture* t = upload(renderer, surface.get());
    if (!t) return nullptr;
    auto texture = std::unique_ptr<Texture>(new Texture(renderer, t, nullptr, surface->format->format));
    texture->width_ = w, texture->height_ = h;
    return texture;
}

SDL_Texture* Texture::sdl() const {
    if (texture_ || !pixels_) return texture_;
    // In the order the pixels came in, so that turned, scaled and tinted copies blend as they always have.
    SurfacePtr ordered(SDL_ConvertSurfaceFormat(pixels_.get(), format_, 0));
    if (ordered) texture_ = upload(renderer_, ordered.get());
    return texture_;
}

Texture::~Texture() {
    if (queuedBatch_) DrawQueue::textureGoing(*this);
    if (texture_) SDL_DestroyTexture(texture_);
}

std::unique_ptr<Texture> loadTexture(const std::filesystem::path& file) {
    SurfacePtr surface(IMG_Load(file.c_str()));
    if (!surface) {
        Log::warn("cannot decode the picture " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    auto texture = Texture::fromSurface(Renderer::current().sdlRenderer(), surface);
    if (!texture) Log::warn("cannot make a texture of " + file.string() + ": " + SDL_GetError());
    return texture;
}

}  // namespace nf
