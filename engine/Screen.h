// The logical screen every game position on screen is measured in: the portrait reference resolution.
#pragma once

namespace nf::Screen {

constexpr float width = 1080;
constexpr float height = 1920;

}  // namespace nf::Screen
