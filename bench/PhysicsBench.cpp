// Bullets rising through falling balls: what one physics frame costs in our trigger world, and in a
// b2World of sensor bodies doing the same work in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/Report.h"
#include "engine/physics/TriggerWorld.h"

namespace {

using nf::Vec2;
namespace physics = nf::physics;

// The field holds 1500 bullets and 150 balls, so with same-kind pairs switched off in both worlds
// at most 225,000 bullet-ball pairs can overlap.
constexpr int kBullets = 1500;
constexpr int kBalls = 150;
constexpr float kWidth = 28;
constexpr float kHeight = 50;
constexpr float kFrame = 1.0f / 60;
constexpr float kBulletSpeed = 20;
constexpr float kBallSpeed = -2;
constexpr float kBulletRadius = 0.1f;
constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 900;
constexpr int kBulletLayer = 0;
constexpr int kBallLayer = 1;
// Category bits, not indexes: each fixture's mask holds the other kind's bit, so bullets meet only
// balls. This mirrors the layer settings in triggerWorldMs; change both together or the two worlds
// stop doing the same work.
constexpr std::uint16_t kBulletCategory = 1;
constexpr std::uint16_t kBallCategory = 2;

// The sign of speed is also the kind: both worlds treat a mover with speed above 0 as a bullet and
// any other as a ball.
struct Mover {
    Vec2 position;
    float radius;
    float speed;  // along y
};

// The same scene for both worlds; movers leaving the field come back in on the far side.
std::vector<Mover> scene() {
    // The fixed seed gives every call the same movers, so both worlds start alike. The braced
    // initialisers below draw left to right (x, y, then a ball's radius), so adding or reordering
    // draws changes the whole scene after them.
    std::mt19937 rng(1234);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Mover> movers;
    for (int i = 0; i < kBullets; ++i)
        movers.push_back({{uniform(0, kWidth), uniform(0, kHeight)}, kBulletRadius, kBulletSpeed});
    for (int i = 0; i < kBalls; ++i)
        movers.push_back({{uniform(0, kWidth), uniform(0, kHeight)}, uniform(0.5f, 1.5f), kBallSpeed});
    return movers;
}

// Shifts by one field height at most, which is enough because a bullet moves only a third of a
// unit per frame: 50.2 comes back as 0.2, and -0.01 as 49.99. Inside the field, edges included, y
// is returned unchanged, and b2WorldMs relies on that.
float wrapped(float y) { return y > kHeight ? y - kHeight : y < 0 ? y + kHeight : y; }

// Taken by value because nth_element reorders its input. ms must not be empty; for an even count
// this is the upper of the two middle values, so 900 times give index 450.
double median(std::vector<double> ms) {
    std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

// Calls frame 1020 times and keeps the last 900 times. Whatever the callable captures carries on
// from the warm-up into the measured frames.
template <class Frame>
double medianFrameMs(Frame&& frame) {
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
        auto end = std::chrono::steady_clock::now();
        if (i >= kWarmFrames) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return median(std::move(ms));
}

// Timed per frame: the poses handed over (that is the sync) and the step.
double triggerWorldMs(std::int64_t& begins) {
    std::vector<Mover> movers = scene();
    physics::TriggerWorld world;
    // Without these two lines bullets would also be tested against bullets and balls against
    // balls, work that the b2World filters out.
    world.setLayersInteract(kBulletLayer, kBulletLayer, false);
    world.setLayersInteract(kBallLayer, kBallLayer, false);
    std::vector<physics::ProxyId> ids;
    for (size_t i = 0; i < movers.size(); ++i) {
        physics::ShapeDef shape;
        shape.radius = movers[i].radius;
        // ids[i] stays the proxy of movers[i]; the frame below pairs them by index.
        ids.push_back(world.create({shape, movers[i].speed > 0 ? kBulletLayer : kBallLayer, i}));
        world.setPose(ids.back(), movers[i].position, 0, {1, 1});
    }
    return medianFrameMs([&] {
        for (size_t i = 0; i < movers.size(); ++i) {
            Mover& m = movers[i];
            // Movement is worked out here and handed over as a pose, whereas the b2World
            // integrates velocities inside its own step.
            m.position.y = wrapped(m.position.y + m.speed * kFrame);
            world.setPose(ids[i], m.position, 0, {1, 1});
        }
        world.step();
        // Begins are added up over the warm frames too, so the total covers all 1020 steps.
        begins += std::int64_t(world.begins().size());
    });
}

// Box2D calls BeginContact from inside Step, so begins must point at a counter before the first
// step.
struct CountBegins : b2ContactListener {
    std::int64_t* begins;
    void BeginContact(b2Contact*) override { ++*begins; }
};

// Bullets are dynamic bodies without gravity moved by their velocity, balls kinematic; all sensors.
double b2WorldMs(std::int64_t& begins) {
    std::vector<Mover> movers = scene();
    b2World world({0, 0});
    CountBegins listener;
    listener.begins = &begins;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    for (const Mover& m : movers) {
        bool bullet = m.speed > 0;
        b2BodyDef body;
        // Box2D makes contacts only where at least one body is dynamic, so bullets must be dynamic
        // to touch the kinematic balls.
        body.type = bullet ? b2_dynamicBody : b2_kinematicBody;
        body.position = {m.position.x, m.position.y};
        body.linearVelocity = {0, m.speed};
        body.gravityScale = 0;
        b2CircleShape circle;
        circle.m_radius = m.radius;
        b2FixtureDef fixture;
        // CreateFixture clones the shape, so the circle may go out of scope after each pass.
        fixture.shape = &circle;
        // Sensors report contacts without any collision response, so bullets keep their speed
        // through the balls.
        fixture.isSensor = true;
        fixture.filter.categoryBits = bullet ? kBulletCategory : kBallCategory;
        fixture.filter.maskBits = bullet ? kBallCategory : kBulletCategory;
        bodies.push_back(world.CreateBody(&body));
        bodies.back()->CreateFixture(&fixture);
    }
    return medianFrameMs([&] {
        for (b2Body* body : bodies) {
            b2Vec2 p = body->GetPosition();
            float y = wrapped(p.y);
            // The exact comparison works because wrapped hands back the same value inside the
            // field. Only bodies that crossed an edge pay for SetTransform, which leaves their
            // velocity as it was.
            if (y != p.y) body->SetTransform({p.x, y}, 0);
        }
        world.Step(kFrame, 8, 3);
    });
}

void PhysicsTriggersVsB2World(benchmark::State& state) {
    double ours = 0, theirs = 0;
    std::int64_t ourBegins = 0, theirBegins = 0;
    for (auto _ : state) {
        ours = triggerWorldMs(ourBegins);
        theirs = b2WorldMs(theirBegins);
    }
    benchmark::DoNotOptimize(ourBegins + theirBegins);
    nf::bench::report("physics triggers median", ours, "ms/frame");
    nf::bench::report("physics b2World median", theirs, "ms/frame");
    // Above 1 the trigger world is the faster: 2 ms against 0.5 ms gives 4.
    nf::bench::report("physics speedup vs b2World", theirs / ours, "x");
}
// One iteration is enough, since each already runs 1020 frames in both worlds.
BENCHMARK(PhysicsTriggersVsB2World)->Iterations(1);

}  // namespace
