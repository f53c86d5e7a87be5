// Large art is rasterised in bands on several threads: the joined picture must be the one rasterised whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SvgRaster.h"

namespace nf {
namespace {

std::vector<char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<char> assetBytes(const std::string& relative) {
    std::ifstream in(Resources::assetPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Difference {
    int largest = 0;   // of any channel
    long channels = 0;  // that differ at all
};

Difference compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = static_cast<const unsigned char*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const unsigned char*>(b.pixels) + y * b.pitch;
        for (int i = 0; i < a.w * 4; ++i) {
            // As seen: colour weighted by its alpha (a nearly transparent pixel's colour is noise).
            const int alpha = (i & 3) == 3;
            const int seenA = alpha ? pa[i] : pa[i] * pa[(i & ~3) + 3] / 255;
            const int seenB = alpha ? pb[i] : pb[i] * pb[(i & ~3) + 3] / 255;
            const int diff = std::abs(seenA - seenB);
            d.largest = std::max(d.largest, diff);
            d.channels += diff != 0;
        }
    }
    return d;
}

// Soft art off the origin: a vertical gradient and small circles on every band's edge, so a band cut or
// placed a row off shows. Small shapes only: the rasteriser steps along an edge from where it begins, so a
// long sharp edge of art cut into bands may sit a fraction of a pixel from where it sits drawn whole.
std::string dotsOnAGradient(const std::string& size) {
    std::string dots;
    for (int i = 0; i < 24; ++i)
        dots += "<circle cx=\"" + std::to_string(-40 + (i * 37) % 280) + "\" cy=\"" + std::to_string(105 + i * 21) +
                "\" r=\"6\" fill=\"#30c060\"/>";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + ">"
           "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"100\" x2=\"0\" y2=\"600\" gradientUnits=\"userSpaceOnUse\">"
           "<stop offset=\"0\" stop-color=\"#203040\"/><stop offset=\"1\" stop-color=\"#f0a020\"/></linearGradient>"
           "</defs><rect x=\"-50\" y=\"100\" width=\"300\" height=\"500\" fill=\"url(#g)\"/>" + dots + "</svg>";
}

TEST(SvgRaster, BandsJoinIntoThePictureRasterisedWhole) {
    struct Case {
        std::string name;
        std::vector<char> bytes;
        int width;
    };
    const std::vector<Case> cases = {
        {"backdrop at the window's width", assetBytes("sprites/background.svg"), 540},
        {"backdrop at full height", assetBytes("sprites/background.svg"), 1080},
        {"backdrop at a width that splits no row evenly", assetBytes("sprites/background.svg"), 777},
        {"panel on a full-HD screen", assetBytes("sprites/ui_panel.svg"), 860},
        {"panel", assetBytes("sprites/ui_panel.svg"), 1080},
        {"view box off the origin", bytesOf(dotsOnAGradient("viewBox=\"-50 100 300 500\"")), 613},
        {"sized in pixels", bytesOf(dotsOnAGradient("width=\"600px\" height=\"1000px\" viewBox=\"-50 100 300 500\"")), 700},
        {"a view box of another shape, stretched", bytesOf(dotsOnAGradient("width=\"500\" height=\"1000\" viewBox=\"-50 100 300 500\"")), 600},
        {"a view box of another shape, centred",
         bytesOf(dotsOnAGradient("width=\"500\" height=\"1000\" viewBox=\"-50 100 300 500\" preserveAspectRatio=\"xMidYMid\"")), 600},
        {"sized in millimetres", bytesOf(dotsOnAGradient("width=\"80mm\" height=\"133mm\" viewBox=\"-50 100 300 500\"")), 800},
    };
    for (const Case& c : cases) {
        SurfacePtr banded = rasteriseSvg(c.bytes, c.width, true);
        SurfacePtr whole = rasteriseSvg(c.bytes, c.width, false);
        ASSERT_TRUE(banded && whole) << c.name;
        ASSERT_EQ(banded->w, whole->w) << c.name;
        ASSERT_EQ(banded->h, whole->h) << c.name;
        const Difference d = compare(*banded, *whole);
        EXPECT_LE(d.largest, 3) << c.name;
        EXPECT_LT(d.channels, long(whole->w) * whole->h * 4 / 100) << c.name << ": at most 1 % of channels differ";
    }
}

TEST(SvgRaster, TheDeclaredSizeIsTheTagsWidthAndHeightElseItsViewBox) {
    struct Case {
        std::string tag;
        float width, height;  // 0: none declared
    };
    const std::vector<Case> cases = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 10 20\">", 1080, 1920},
        {"<svg width='64px' height='32px'>", 64, 32},
        {"<svg viewBox=\"5, 5, 300, 150\">", 300, 150},
        {"<svg width=\"10mm\" height=\"20mm\" viewBox=\"0 0 40 80\">", 40, 80},
        {"<?xml version=\"1.0\"?>\n<svg\n  width=\"7\"\n  height=\"9\">", 7, 9},
        {"<svg width=\"0\" height=\"0\">", 0, 0},
        {"<svg>", 0, 0},
        {"<html>", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = declaredSvgSize(bytesOf(c.tag + "<rect width=\"1\" height=\"1\"/></svg>"));
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.tag;
            continue;
        }
        ASSERT_TRUE(size) << c.tag;
        EXPECT_FLOAT_EQ(size->x, c.width) << c.tag;
        EXPECT_FLOAT_EQ(size->y, c.height) << c.tag;
    }
}

}  // namespace
}  // namespace nf
