/*
 * Makes textures from SDL surfaces in one of two forms: ARGB pixels kept in memory with their
 * alpha runs, or an SDL texture uploaded at once with no pixels kept. A software renderer gets the
 * first form and other renderers the second, except that rewritable keeps pixels on whichever
 * renderer it is given. The kept form gains an SDL texture only when sdl() first asks for one.
 * Stamps come from one shared counter, and rewriting a texture's pixels gives it a fresh one.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/AlphaRuns.h"
#include "engine/DrawQueue.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace nf {

namespace {
// Relaxed order is enough, since a stamp only has to be unique and publishes no other data.
// Counting starts at 1, so 0 is never a texture's first stamp.
std::atomic<std::uint64_t> g_nextStamp{1};

SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pictures are made at the size they are drawn; linear filtering only smooths the odd fractional pixel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

// A renderer whose info cannot be read counts as not software.
bool isSoftwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

Texture::Texture(SDL_Renderer* renderer, SDL_Texture* texture, SurfacePtr pixels, std::uint32_t format)
    : renderer_(renderer), texture_(texture), pixels_(std::move(pixels)), format_(format),
      stamp_(g_nextStamp.fetch_add(1, std::memory_order_relaxed)) {}

// Needs a non-null surface already in ARGB8888. The format is the order the picture came in, which
// sdl() converts back to, and not that of the pixels passed.
std::unique_ptr<Texture> Texture::kept(SDL_Renderer* renderer, SurfacePtr argb, std::uint32_t format) {
    auto texture = std::unique_ptr<Texture>(new Texture(renderer, nullptr, std::move(argb), format));
    texture->runs_ = std::make_unique<AlphaRuns>(*texture->pixels_);
    texture->width_ = texture->pixels_->w, texture->height_ = texture->pixels_->h;
    return texture;
}

std::unique_ptr<Texture> Texture::fromSurface(SDL_Renderer* renderer, const SurfacePtr& surface) {
    if (!surface || !renderer) return nullptr;
    const int w = surface->w, h = surface->h;
    if (isSoftwareRenderer(renderer)) {
        // In the order of the renderer's XRGB target.
        SurfacePtr pixels(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pixels) return nullptr;
        return kept(renderer, std::move(pixels), surface->format->format);
    }
    SDL_Texture* t = upload(renderer, surface.get());
    if (!t) return nullptr;
    auto texture = std::unique_ptr<Texture>(new Texture(renderer, t, nullptr, surface->format->format));
    texture->width_ = w, texture->height_ = h;
    return texture;
}

// Avoids a second pixel buffer by reordering the surface's own bytes. That works only for RGBA32
// that needs no locking on a software renderer; anything else is copied or uploaded by
// fromSurface, and the surface is freed on return.
std::unique_ptr<Texture> Texture::take(SDL_Renderer* renderer, SurfacePtr surface) {
    if (!surface || !renderer || !isSoftwareRenderer(renderer) || surface->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(surface.get()))
        return fromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, w, h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888));
    if (!view) return nullptr;
    // The bytes red, green, blue, alpha become one ARGB pixel, where they lie: the same conversion as a copy's.
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + 4 * x;
            // Bytes 10 20 30 40 (hex) become 0x40102030. The pixel is composed in full before the
            // copy overwrites the four bytes it was read from.
            const std::uint32_t argb = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            std::memcpy(row + 4 * x, &argb, 4);
        }
    }
    auto texture = kept(renderer, std::move(view), SDL_PIXELFORMAT_RGBA32);
    // The view only points at these pixels and does not own them, so the surface has to live as
    // long as the texture.
    texture->storage_ = std::move(surface);
    return texture;
}

std::unique_ptr<Texture> Texture::rewritable(SDL_Renderer* renderer, int width, int height) {
    if (!renderer) return nullptr;
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // The alpha runs are taken from this opaque fill, and pixelsRewritten leaves them as they are.
    if (!pixels || SDL_FillRect(pixels.get(), nullptr, 0xff000000) != 0) return nullptr;
    return kept(renderer, std::move(pixels), SDL_PIXELFORMAT_ARGB8888);
}

// An SDL texture already made is updated in place; otherwise sdl() converts the new pixels when
// first asked.
void Texture::pixelsRewritten() {
    stamp_ = g_nextStamp.fetch_add(1, std::memory_order_relaxed);
    if (texture_ && pixels_) SDL_UpdateTexture(texture_, nullptr, pixels_->pixels, pixels_->pitch);
}

std::unique_ptr<Texture> Texture::tinted(std::uint32_t rgba) const {
    if (!pixels_) return nullptr;
    SurfacePtr copy(SDL_DuplicateSurface(pixels_.get()));
    if (!copy) return nullptr;
    // Each channel's factor at that channel's place of an ARGB pixel.
    const std::uint32_t factor[4] = {rgba & 0xff, rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff};
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                const int shift = 24 - 8 * c;
                // A factor of 255 leaves a channel as it was; 200 with factor 128 gives 25600 /
                // 255 = 100, rounded down. No result passes 255, so none spills into the next
                // channel.
                out |= ((row[x] >> shift & 0xff) * factor[c] / 255) << shift;
            }
            row[x] = out;
        }
    }
    // Turned and scaled copies of it still start from the pixel order the picture came in.
    return kept(renderer_, std::move(copy), format_);
}

SDL_Texture* Texture::sdl() const {
    if (texture_ || !pixels_) return texture_;
    // In the order the pixels came in, so that turned, scaled and tinted copies blend as they always have.
    SurfacePtr ordered(SDL_ConvertSurfaceFormat(pixels_.get(), format_, 0));
    // After a failure texture_ stays null, so the next call tries again.
    if (ordered) texture_ = upload(renderer_, ordered.get());
    return texture_;
}

// The recording and the queue are told first, while the SDL texture still exists.
Texture::~Texture() {
    if (recordedIn_) Renderer::textureGoing(*this);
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
