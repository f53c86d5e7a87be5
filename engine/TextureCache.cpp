/*
 * Makes art on the first request for a path and owns it from then on.
 */
#include "engine/TextureCache.h"

namespace nf {

SvgArt& TextureCache::svg(std::string_view path) {
    auto it = svgs_.find(path);
    if (it == svgs_.end()) it = svgs_.emplace(std::string(path), std::make_unique<SvgArt>(std::string(path))).first;
    return *it->second;
}

}  // namespace nf
