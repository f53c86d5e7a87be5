#include "engine/SvgArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <fstream>
#include <iterator>

#include "engine/Color.h"
#include "engine/Log.h"
#include "engine/ParseNumber.h"
#include "engine/Resources.h"

namespace nf {

namespace {
// Beyond this the picture would be larger than any screen we draw on.
constexpr int largestRaster = 4096;

// Rasterises the bytes at a width (0: the natural size) as RGBA bytes; SDL_image leaves the stream to us.
SurfacePtr rasterise(const std::vector<char>& bytes, int width) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!in) return nullptr;
    SurfacePtr surface(width > 0 ? IMG_LoadSizedSVG_RW(in, width, 0) : IMG_LoadSVG_RW(in));
    SDL_RWclose(in);
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The picture's natural size as its <svg> tag declares it (width and height, else the viewBox), read from the
// text: rasterising a full-screen backdrop only to learn its size would cost a large part of start-up.
std::optional<Vec2> declaredSize(const std::vector<char>& bytes) {
    const std::string_view text(bytes.data(), bytes.size());
    const auto open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const auto close = text.find('>', open);
    const std::string_view tag = text.substr(open, close == std::string_view::npos ? text.npos : close - open);
    auto attribute = [&](std::string_view name) -> std::string_view {
        for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            std::size_t quote = tag.find_first_of("\"'", at + name.size());
            if (quote == std::string_view::npos || tag.substr(at + name.size(), quote - at - name.size()) != "=") continue;
            std::size_t end = tag.find(tag[quote], quote + 1);
            if (end == std::string_view::npos) return {};
            return tag.substr(quote + 1, end - quote - 1);
        }
        return {};
    };
    auto number = [](std::string_view v, float& out) {
        if (v.ends_with("px")) v.remove_suffix(2);
        const std::optional<float> parsed = parseFloat(v);
        out = parsed.value_or(0);
        return out > 0;
    };
    float w = 0, h = 0;
    if (number(attribute("width"), w) && number(attribute("height"), h)) return Vec2{w, h};
    std::string box(attribute("viewBox"));
    std::replace(box.begin(), box.end(), ',', ' ');
    float x = 0, y = 0;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4 && w > 0 && h > 0) return Vec2{w, h};
    return std::nullopt;
}

std::uint32_t packed(const Color& c) {
    return std::uint32_t(channelByte(c.r)) << 24 | std::uint32_t(channelByte(c.g)) << 16 |
           std::uint32_t(channelByte(c.b)) << 8 | channelByte(c.a);
}

}  // namespace

SvgArt::SvgArt(const std::string& path) : path_(path) {
    const auto file = Resources::assetPath(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::warn("sprite art '" + path + "' not found at " + file.string() + "; drawing a placeholder");
        return;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Art that declares its size is parsed when it is first drawn: parsing every picture of the game here
    // was a large part of start-up. Without a declared size, the natural picture tells it.
    if (const std::optional<Vec2> declared = declaredSize(bytes)) {
        size_ = *declared;
        bytes_ = std::move(bytes);
        return;
    }
    SurfacePtr probe = rasterise(bytes, 0);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
        Log::warn("sprite art '" + path_ + "' is not a valid SVG (" + IMG_GetError() + "); drawing a placeholder");
        return;
    }
    size_ = Vec2{float(probe->w), float(probe->h)};
    bytes_ = std::move(bytes);
}

void SvgArt::letGoUnusedBefore(std::uint64_t frame) {
    std::erase_if(rasters_, [frame](const Raster& r) { return r.lastUsed < frame; });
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
        SurfacePtr pixels = rasterise(bytes_, width);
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
