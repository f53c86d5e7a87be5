#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace nf {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

std::unique_ptr<Texture> Texture::fromSurface(SDL_Renderer* renderer, const SurfacePtr& surface) {
    if (!surface || !renderer) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface.get());
    if (!t) return nullptr;
    const int w = surface->w, h = surface->h;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pictures are made at the size they are drawn; linear filtering only smooths the odd fractional pixel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<Texture>(t, w, h);
}

Texture::~Texture() { SDL_DestroyTexture(texture_); }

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
