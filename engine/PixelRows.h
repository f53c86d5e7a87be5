// A view of 32-bit pixels with red, green and blue at ARGB8888's places (XRGB8888 or ARGB8888; the top byte
// is not read), top row first: a drawn picture as the screen capture reads it, where it lies.
#pragma once
#include <cstdint>

namespace nf {

struct PixelRows {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;

    const std::uint8_t* row(int y) const { return pixels + std::ptrdiff_t(y) * pitch; }
};

}  // namespace nf
