// SVG art by path, loaded once: three hundred balls share one file, one parse and one rasterisation per size.
// The sizes and tints not drawn for a while are let go, small ones only after half a minute (steps of a scale
// animation, a panel long closed); the files' bytes stay. The while is counted in frames drawn, so headless,
// where only captures are drawn, a capture finds the art of the one before and rasterises nothing again.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SvgArt.h"

namespace nf {

class TextureCache {
public:
    // Small pictures, of at most this many pixels, are kept half a minute unused.
    static constexpr int smallPixels = 160 * 160;
    static constexpr bool small(int width, int height) { return long(width) * height <= smallPixels; }

    // The art at this path under the assets folder, loaded on first ask; the reference stays valid.
    SvgArt& svg(std::string_view path);

    // Called at the start of every drawn frame with the renderer's count of them: now and then lets go of
    // what no frame has drawn for two seconds' worth of frames.
    void age(std::uint64_t frame);

private:
    std::map<std::string, std::unique_ptr<SvgArt>, std::less<>> svgs_;
    std::uint64_t lastSweep_ = 0;
};

}  // namespace nf
