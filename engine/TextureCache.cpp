#include "engine/TextureCache.h"

namespace nf {

namespace {
// Frames at 60 per second.
constexpr std::uint64_t keepUnusedFrames = 120;
constexpr std::uint64_t sweepEvery = 60;
}  // namespace

SvgArt& TextureCache::svg(std::string_view path) {
    auto it = svgs_.find(path);
    if (it == svgs_.end()) it = svgs_.emplace(std::string(path), std::make_unique<SvgArt>(std::string(path))).first;
    return *it->second;
}

void TextureCache::age(std::uint64_t frame) {
    if (frame < lastSweep_ + sweepEvery || frame < keepUnusedFrames) return;
    lastSweep_ = frame;
    for (auto& [path, art] : svgs_) art->letGoUnusedBefore(frame - keepUnusedFrames);
}

}  // namespace nf
