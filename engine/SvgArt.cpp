#include "engine/SvgArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <optional>

#include "engine/Color.h"
#include "engine/FileBytes.h"
#include "engine/Letterbox.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SvgRaster.h"

namespace nf {

namespace {
// Beyond this the picture would be larger than any screen we draw on.
constexpr int largestRaster = 4096;

// Art as wide as the window's picture is its backdrop, cut into bands to be rasterised at once (see
// SvgRaster.h) for the first frame shown. Headless, pictures are drawn only for captures in the middle of
// play, where the bands, held beside the joined picture, would set the run's peak memory.
bool bandedBackdrop(SDL_Renderer* renderer, int width) {
    int w = 0, h = 0;
    return SDL_RenderGetWindow(renderer) && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 &&
           width >= Letterbox::fit(w, h).width;
}

std::uint32_t packed(const Color& c) {
    return std::uint32_t(channelByte(c.r)) << 24 | std::uint32_t(channelByte(c.g)) << 16 |
           std::uint32_t(channelByte(c.b)) << 8 | channelByte(c.a);
}

}  // namespace

SvgArt::SvgArt(const std::string& path) : path_(path) {
    const auto file = Resources::assetPath(path);
    // The game's pictures are a few kilobytes each.
    constexpr std::size_t maxSvgBytes = 1024 * 1024;
    std::string why;
    std::optional<std::vector<char>> read = readFileBytes(file, maxSvgBytes, why);
    if (!read) {
        Log::warn("sprite art '" + path + "' cannot be read from " + file.string() + " (" + why + "); drawing a placeholder");
        return;
    }
    std::vector<char> bytes = std::move(*read);
    // Art that declares its size is parsed when it is first drawn: parsing every picture of the game here
    // was a large part of start-up. Without a declared size, the natural picture tells it.
    if (const std::optional<Vec2> declared = declaredSvgSize(bytes)) {
        size_ = *declared;
        bytes_ = std::move(bytes);
        return;
    }
    SurfacePtr probe = rasteriseSvg(bytes, 0, false);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
        Log::warn("sprite art '" + path_ + "' is not a valid SVG (" + IMG_GetError() + "); drawing a placeholder");
        return;
    }
    size_ = Vec2{float(probe->w), float(probe->h)};
    bytes_ = std::move(bytes);
}

void SvgArt::letGoUnusedBefore(std::uint64_t frame, std::uint64_t smallFrame, int smallPixels) {
    auto going = [&](const Raster& r) {
        const bool small = r.texture->width() * r.texture->height() <= smallPixels;
        return r.lastUsed < (small ? smallFrame : frame);
    };
    // A tinted copy in use keeps the picture it is baked from: a new tint of it is then a quick bake, not
    // a rasterisation in the middle of play.
    for (const Raster& r : rasters_)
        if (r.tint != untinted && !going(r))
            if (Raster* base = find(r.width, untinted)) base->lastUsed = std::max(base->lastUsed, r.lastUsed);
    std::erase_if(rasters_, going);
}

SvgArt::Raster* SvgArt::find(int width, std::uint32_t tint) {
    for (auto& r : rasters_)
        if (r.width == width && r.tint == tint) return &r;
    return nullptr;
}

const Texture* SvgArt::raster(SDL_Renderer* renderer, int width, std::uint64_t frame, const Color* bakedTint) {
    if (placeholder() || !renderer) return nullptr;
    width = std::clamp(width, 1, largestRaster);
    const std::uint32_t tint = bakedTint ? packed(*bakedTint) : untinted;
    if (Raster* r = find(width, tint)) {
        r->lastUsed = frame;
        return r->texture.get();
    }
    Raster* base = find(width, untinted);
    if (!base) {
        SurfacePtr pixels = rasteriseSvg(bytes_, width, bandedBackdrop(renderer, width));
        if (!pixels && rasters_.empty()) {
            // It never drew: a placeholder from now on, logged once.
            Log::warn("sprite art '" + path_ + "' is not a valid SVG (" + IMG_GetError() + "); drawing a placeholder");
            bytes_.clear();
            return nullptr;
        }
        auto texture = Texture::take(renderer, std::move(pixels));
        if (!texture) return nullptr;
        ++rasterisations_;
        rasters_.push_back({width, untinted, frame, std::move(texture)});
        base = &rasters_.back();
    }
    base->lastUsed = frame;
    if (tint == untinted) return base->texture.get();
    // Baked from the untinted copy's own pixels, which the software renderer keeps anyway.
    auto texture = base->texture->tinted(tint);
    if (!texture) return nullptr;
    rasters_.push_back({width, tint, frame, std::move(texture)});
    return rasters_.back().texture.get();
}

}  // namespace nf
