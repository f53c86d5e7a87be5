#include "engine/TextureCache.h"

namespace nf {

namespace {
// Frames drawn, 60 a second in a window.
constexpr std::uint64_t keepUnusedFrames = 120;
constexpr std::uint64_t sweepEvery = 60;
// Small pictures that come and go with play (a pick-up, a spark, a ball's colour) cost little to keep and
// most of a frame to rasterise again, so they stay half a minute.
constexpr std::uint64_t keepSmallUnusedFrames = 1800;
}  // namespace

SvgArt& TextureCache::svg(std::string_view path) {
    auto it = svgs_.find(path);
    if (it == svgs_.end()) it = svgs_.emplace(std::string(path), std::make_unique<SvgArt>(std::string(path))).first;
    return *it->second;
}

void TextureCache::age(std::uint64_t frame) {
    if (frame < lastSweep_ + sweepEvery || frame < keepUnusedFrames) return;
    lastSweep_ = frame;
    const std::uint64_t smallFrame = frame > keepSmallUnusedFrames ? frame - keepSmallUnusedFrames : 0;
    for (auto& [path, art] : svgs_) art->letGoUnusedBefore(frame - keepUnusedFrames, smallFrame, smallPixels);
}

}  // namespace nf
