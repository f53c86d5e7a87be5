// What the software renderer's own turned and stretched copies cost straight onto the target: the menu's
// turning weapon (a 175-pixel picture, a new angle every frame) and a panel stretched across and down, as
// the change detector draws them again every frame they move or lie under what moves.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "bench/Report.h"
#include "engine/ScaledCopy.h"
#include "engine/TurnedCopy.h"

namespace nf {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A soft disc on a clear square, as the weapon art's glow is.
Surface disc(int size) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2);
            const std::uint32_t a = d >= float(size) / 2 ? 0 : std::uint32_t(255 * (1 - d / (float(size) / 2)));
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
                a << 24 | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 | 0x40;
        }
    return s;
}

Surface target() { return Surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888)); }

double microseconds(std::chrono::steady_clock::duration d, std::int64_t n) {
    return std::chrono::duration<double, std::micro>(d).count() / double(n);
}

void TurnedCopyFrame(benchmark::State& state) {
    const Surface picture = disc(175), onto = target();
    const SDL_Rect all{0, 0, onto->w, onto->h};
    std::int64_t n = 0;
    const auto begun = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto turned = TurnedCopy::make({0, 0, 175, 175}, 180, 130, 0.5 * double(n++) + 1.3, {87.5f, 87.5f});
        turned->draw(*picture, *onto, all, 0xffffffff);
    }
    bench::report("turned copy 175x175 onto the target", microseconds(std::chrono::steady_clock::now() - begun, n), "us");
}
BENCHMARK(TurnedCopyFrame)->Iterations(2000);

// Argument 0: stretched across only (on the picture's rows); 1: down only; 2: both ways.
void StretchedCopyFrame(benchmark::State& state) {
    const int way = int(state.range(0));
    const Surface picture = disc(300), onto = target();
    const SDL_Rect all{0, 0, onto->w, onto->h};
    const ScaledCopy copy{{0, 0, 300, 300}, {60, 200, way == 1 ? 300 : 420, way == 0 ? 300 : 380}};
    std::int64_t n = 0;
    const auto begun = std::chrono::steady_clock::now();
    for (auto _ : state) {
        drawScaled(*picture, copy, *onto, all, 0xffffffff);
        ++n;
    }
    const char* names[] = {"across", "down", "both ways"};
    bench::report(std::string("stretched copy 300x300 ") + names[way], microseconds(std::chrono::steady_clock::now() - begun, n),
                  "us");
}
BENCHMARK(StretchedCopyFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(1000);

}  // namespace
}  // namespace nf
