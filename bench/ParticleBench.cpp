// A busy moment: 40 ball explosions of 24 particles alive at once, stepped and drawn with the software renderer
// every frame, each one bursting again as soon as its last burst is over. Round sparks need no turning;
// spinning chips show what turned copies cost there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace nf {
namespace {

constexpr int explosions = 40;

ParticleSettings explosion(bool spinningChips) {
    ParticleSettings s;
    s.burstCount = 24;
    s.maxParticles = 48;
    s.art = spinningChips ? "sprites/particles/chip.svg" : "sprites/particles/spark.svg";
    s.startLifetimeMin = 0.6f;
    s.startLifetimeMax = 0.8f;
    s.duration = 0.8f;
    s.startSizeMin = 0.15f;
    s.startSizeMax = 0.3f;
    s.startColor = Color::bytes(255, 220, 120);
    s.endColor = Color::bytes(255, 80, 20, 0);
    s.gravity = 3;
    if (spinningChips) {
        s.rotationSpeedMin = -360;
        s.rotationSpeedMax = 360;
    }
    s.playOnAwake = false;
    return s;
}

void replayFinished(const std::vector<ParticleSystem*>& effects) {
    for (ParticleSystem* fx : effects)
        if (!fx->isPlaying()) fx->play();
}

void ParticleBursts(benchmark::State& state) {
    const bool spinningChips = state.range(0) != 0;
    bench::BenchRuntime runtime("particles");
    runtime->renderer.setAlwaysDraw(true);
    runtime->world.create("Main Camera").addComponent<Camera>();
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < explosions; ++i) {
        GameObject& o = runtime->world.create("explosion");
        o.transform().setPosition({-2.4f + 0.6f * float(i % 9), -4 + 1.8f * float(i / 9)});
        effects.push_back(&o.addComponent<ParticleSystem>(explosion(spinningChips)));
    }
    // One explosion starts per frame, so that bursts begin and end in different frames as they do in play.
    for (ParticleSystem* fx : effects) {
        fx->play();
        runtime->runFrame();
    }
    for (int warm = 0; warm < 60; ++warm) {
        replayFinished(effects);
        runtime->runFrame();
    }

    std::int64_t frames = 0;
    const std::size_t allocationsBefore = bench::heapAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        replayFinished(effects);
        runtime->runFrame();
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double allocations = double(bench::heapAllocations() - allocationsBefore) / double(frames);
    const std::string name = spinningChips ? "particles 40 bursts, spinning chips" : "particles 40 bursts";
    bench::report(name, ms / double(frames), "ms/frame");
    bench::report(name + " heap allocations", allocations, "allocations/frame");
}
BENCHMARK(ParticleBursts)->Arg(0)->Arg(1)->Iterations(600)->UseRealTime();

}  // namespace
}  // namespace nf
