// A headless scene with a camera for drawing tests: objects with sprites and labels, and the picture of a
// frame read back from the PNG a screen capture wrote.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ScreenCapture.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "tests/TestRuntime.h"

namespace nf::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    int distance(const Rgb& o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
    int brightest() const { return std::max({r, g, b}); }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline Rgb rgbOf(const Color& c) { return {channelByte(c.r), channelByte(c.g), channelByte(c.b)}; }

// A decoded picture; pixels are addressed in reference screen coordinates (origin bottom-left, y up).
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The pixel at column x, row y counted from the bottom.
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + (height() - 1 - y) * surface_->pitch;
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
    }
    Rgb at(Vec2 screen) const { return at(int(std::floor(screen.x)), int(std::floor(screen.y))); }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

class RenderScene : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Half height 5 units: 192 reference pixels per unit, world (0, 0) at the middle of the screen.
        world().create("Main Camera").addComponent<Camera>();
    }

    SpriteRenderer& sprite(const std::string& art, Vec2 position, Color tint = Color::white) {
        GameObject& o = world().create(art);
        o.transform().setPosition(position);
        auto& s = o.addComponent<SpriteRenderer>();
        s.setArt(art);
        s.color = tint;
        return s;
    }
    TextLabel& label(const std::string& text, Vec2 position, float size) {
        GameObject& o = world().create("label " + text);
        o.transform().setPosition(position);
        auto& l = o.addComponent<TextLabel>();
        l.setText(text);
        l.setSize(size);
        return l;
    }
    static Vec2 screenOf(Vec2 worldPoint) { return Camera::main()->worldToScreen(worldPoint); }
    static Rect screenRectOf(const Rect& worldRect) {
        Vec2 lo = screenOf(worldRect.min()), hi = screenOf(worldRect.max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // Runs one frame with a capture and reads back what it wrote.
    Picture capture() {
        auto file = runtime->options().saveFolder / "frame.png";
        ScreenCapture::captureScreenshot(file);
        frames(1);
        return Picture(file);
    }
};

}  // namespace nf::test
