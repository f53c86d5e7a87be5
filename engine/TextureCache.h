// SVG art by path, loaded once: three hundred balls share one file, one parse and one rasterisation per size.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SvgArt.h"

namespace nf {

class TextureCache {
public:
    // The art at this path under the assets folder, loaded on first ask; the reference stays valid.
    SvgArt& svg(std::string_view path);

private:
    std::map<std::string, std::unique_ptr<SvgArt>, std::less<>> svgs_;
};

}  // namespace nf
