// Particle bursts on live objects: counts and lifetimes, looks and flight over life, heading, simulation space,
// the fixed pool, pooled use, frozen time, and what a burst draws in the world pass.
#include <cmath>
#include <string>

#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

constexpr int perSecond = 60;  // headless frames

// Particles that all live exactly `lifetime` seconds and fly straight at `speed`, played on demand.
ParticleSettings steady(int count, float lifetime, float speed = 0) {
    ParticleSettings s;
    s.burstCount = count;
    // Equal ends leave no range to draw from, so the whole burst shares one value. The spread
    // angle is not set here: a test that needs a single heading sets it to 0 itself.
    s.startLifetimeMin = s.startLifetimeMax = lifetime;
    s.startSpeedMin = s.startSpeedMax = speed;
    s.drag = 0;
    s.playOnAwake = false;
    return s;
}

// Cross and dot both grow with the two lengths, which cancel in atan2, so neither vector has to be
// normalised. The result is signed; a caller that wants the size of the gap takes its absolute
// value.
float degreesBetween(Vec2 a, Vec2 b) { return std::atan2(cross(a, b), dot(a, b)) * 180.0f / 3.14159265f; }

class Particles : public test::RuntimeTest {
protected:
    ParticleSystem& effect(const ParticleSettings& s, Vec2 at = {}, GameObject* parent = nullptr) {
        GameObject& o = world().create("effect", parent);
        // Placed before the component is added, so that a burst played on awake already starts
        // from `at`. The position is in world space, also under a turned parent.
        o.transform().setPosition(at);
        return o.addComponent<ParticleSystem>(s);
    }
};

TEST_F(Particles, ABurstEmitsItsCountAndEndsWithinTheLifetimeTimesTheMultiplier) {
    ParticleSettings s = steady(24, 0);
    s.startLifetimeMin = 0.2f;
    s.startLifetimeMax = 0.6f;
    ParticleSystem& fx = effect(s);
    EXPECT_EQ(fx.particleCount(), 0) << "playOnAwake off: nothing until play()";
    for (float multiplier : {0.5f, 1.0f, 2.5f}) {
        // Changed on the live component between bursts, so play() has to read the settings afresh.
        // The previous pass must end with no particles, or its leftovers would add to the 24
        // expected here.
        fx.settings.startLifetimeMultiplier = multiplier;
        fx.play();
        EXPECT_EQ(fx.particleCount(), 24) << multiplier;
        // At x0.5 the shortest life is 0.2 * 0.5 * 60 = 6 frames, checked after 5, and the longest
        // is 18, checked after 19. The frame of margin on each side absorbs rounding in the summed
        // frame times.
        const int shortest = int(std::floor(0.2f * multiplier * perSecond)) - 1;
        const int longest = int(std::ceil(0.6f * multiplier * perSecond)) + 1;
        frames(shortest);
        EXPECT_EQ(fx.particleCount(), 24) << "none ends before the shortest lifetime, x" << multiplier;
        frames(longest - shortest);
        EXPECT_EQ(fx.particleCount(), 0) << "all end by the longest lifetime, x" << multiplier;
        EXPECT_FALSE(fx.isAlive());
    }
}

TEST_F(Particles, BurstsLeaveTheGamesSeededSequenceAlone) {
    ParticleSettings s;
    s.rotationSpeedMax = 90;
    ParticleSystem& fx = effect(s);
    // A copy, so drawing from it below does not advance the game's own generator. The next numbers
    // agree only if the burst and its three frames drew nothing from that sequence.
    Random expected = random();
    fx.play();
    frames(3);
    EXPECT_EQ(random().next(), expected.next());
}

TEST_F(Particles, ColourSizeAndTurnChangeOverLife) {
    ParticleSettings s = steady(1, 2);
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0.5f, 1, 0};
    s.startSizeMin = s.startSizeMax = 0.4f;
    s.endSizeFactor = 0.5f;
    s.rotationSpeedMin = s.rotationSpeedMax = 90;
    ParticleSystem& fx = effect(s);
    fx.transform().setRotation(30);
    fx.play();
    // Read right after play(), so that the object's 30 degrees and whatever turn the particle
    // starts with drop out of the differences below.
    const float startTurn = fx.particle(0).rotation;
    int stepped = 0;
    for (float t : {0.25f, 0.5f, 0.75f}) {
        // Frames are counted from the start of the burst: 30, 60 and 90 of the 120 in a two-second
        // life, so each pass steps 30 more. At t = 0.25 the colour is (0.75, 0.125, 0.25, 0.75),
        // the size 0.4 * 0.875 = 0.35 and the turn 45 degrees.
        const int due = int(std::lround(t * 2 * perSecond));
        frames(due - stepped);
        stepped = due;
        const ParticleLook l = fx.particle(0);
        EXPECT_NEAR(l.color.r, 1 - t, 0.01f) << t;
        EXPECT_NEAR(l.color.g, 0.5f * t, 0.01f) << t;
        EXPECT_NEAR(l.color.b, t, 0.01f) << t;
        EXPECT_NEAR(l.color.a, 1 - t, 0.01f) << t;
        EXPECT_NEAR(l.size, 0.4f * (1 - 0.5f * t), 0.002f) << t;
        // One frame turns a particle by 90 / 60 = 1.5 degrees, three times this tolerance, so
        // being a single frame off fails here even where the colours would still pass.
        EXPECT_NEAR(l.rotation - startTurn, 90 * 2 * t, 0.5f) << t;
    }
}

TEST_F(Particles, FlightFollowsGravityAndDragWhateverTheObjectsTurn) {
    struct Case {
        const char* name;
        bool worldSpace;
        float rotation;
        float speed, gravity, drag;
        Vec2 afterOneSecond;  // offset from the emitter
    };
    // Stepped at 1/60 s: gravity g falls g * 61/120 in a second; drag d keeps e^(-d/60) of the speed a frame.
    const float kept = std::exp(-1.0f / perSecond);
    // The sum of 60 steps of 4 * kept^i / 60 for i from 1 to 60, about 2.507. Counting from 1
    // means that drag slows the particle before it moves. The continuous answer, 4 * (1 - 1/e) =
    // 2.528, lies outside the 0.01 tolerance, so the order of the two matters.
    const float dragged = 4 * kept * (1 - std::pow(kept, float(perSecond))) / (1 - kept) / perSecond;
    // Gravity likewise acts before the move: steps of g * i / 3600 for i from 1 to 60 add up to g
    // * 61 / 120, or 1.017 for g = 2 instead of the textbook 1. Turning the object must not turn
    // the fall, not even in local space, while the launch direction does turn: at -90 degrees up
    // becomes +x.
    const Case cases[] = {
        {"falls", true, 0, 0, 2, 0, {0, -2 * 61.0f / 120}},
        {"falls_down_from_a_turned_object", true, 90, 0, 2, 0, {0, -2 * 61.0f / 120}},
        {"falls_down_in_local_space", false, 90, 0, 2, 0, {0, -2 * 61.0f / 120}},
        {"slows", true, 0, 4, 0, 1, {0, dragged}},
        {"slows_along_its_up", true, -90, 4, 0, 1, {dragged, 0}},
    };
    for (const auto& c : cases) {
        ParticleSettings s = steady(1, 5, c.speed);
        s.spreadAngle = 0;
        s.gravity = c.gravity;
        s.drag = c.drag;
        s.worldSpace = c.worldSpace;
        ParticleSystem& fx = effect(s, {1, 1});
        fx.transform().setRotation(c.rotation);
        fx.play();
        frames(perSecond);
        // Positions are reported in world space for both simulation spaces, so one subtraction
        // serves every case.
        const Vec2 offset = fx.particle(0).position - Vec2{1, 1};
        EXPECT_NEAR(offset.x, c.afterOneSecond.x, 0.01f) << c.name;
        EXPECT_NEAR(offset.y, c.afterOneSecond.y, 0.01f) << c.name;
        // Deactivating clears the particles, so this case's effect has nothing left to step while
        // the next ones run.
        fx.gameObject().setActive(false);
    }
}

TEST_F(Particles, ParticlesHeadWithinTheSpreadAboutTheObjectsUp) {
    struct Case {
        float parentRotation, rotation;  // the object's world rotation is their sum
        float direction, spread;
    };
    // The last case adds up to 20 + 0 - 45 = -25 degrees, with particles allowed 20 degrees to
    // either side of that.
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 90, 0, 0}, {0, -30, 0, 0}, {45, 45, 0, 0}, {0, 90, 180, 0}, {0, 30, 0, 90}, {20, 0, -45, 40},
    };
    for (const auto& c : cases) {
        GameObject& parent = world().create("parent");
        parent.transform().setRotation(c.parentRotation);
        ParticleSettings s = steady(24, 2);
        s.startSpeedMin = 1;
        s.startSpeedMax = 3;
        s.direction = c.direction;
        s.spreadAngle = c.spread;
        ParticleSystem& fx = effect(s, {-1, 2}, &parent);
        fx.transform().setLocalRotation(c.rotation);
        fx.play();
        // An offset of zero has no direction, so the particles must first get away from the
        // emitter. In ten frames the slowest, at one unit a second, covers a sixth of a unit.
        frames(10);
        const Vec2 heading = Vec2{0, 1}.rotated(c.parentRotation + c.rotation + c.direction);
        float widest = 0;
        for (int i = 0; i < fx.particleCount(); ++i) {
            const float off = std::abs(degreesBetween(heading, fx.particle(i).position - Vec2{-1, 2}));
            // The spread is the full opening angle, hence half of it to each side; the small extra
            // covers rounding in the angle.
            EXPECT_LE(off, c.spread / 2 + 0.05f)
                << "turned " << c.parentRotation + c.rotation << ", spread " << c.spread;
            widest = std::max(widest, off);
        }
        if (c.spread > 0) {
            // Staying inside the cone would also hold if every particle flew dead centre. For a
            // spread of 90 at least one of the 24 must therefore stray more than 22.5 degrees of
            // the 45 allowed.
            EXPECT_GT(widest, c.spread / 4) << "a spread fans the burst out";
        }
        parent.setActive(false);
    }
}

TEST_F(Particles, WorldSpaceParticlesStayWhereEmittedAndLocalOnesFollowTheParent) {
    struct Case {
        bool worldSpace;
        Vec2 after;  // where the particles are once the parent has moved and turned
    };
    // Emitted from (1, 0) flying up at one unit a second; after half a second the parent moves to (3, 0) and
    // turns a quarter: the emitter is then at (3, 1) and its up is (-1, 0).
    const Case cases[] = {{true, {1, 1}}, {false, {2, 1}}};
    for (const auto& c : cases) {
        GameObject& parent = world().create("parent");
        ParticleSettings s = steady(3, 5, 1);
        s.spreadAngle = 0;
        s.worldSpace = c.worldSpace;
        ParticleSystem& fx = effect(s, {1, 0}, &parent);
        fx.play();
        frames(perSecond / 2);
        for (int i = 0; i < fx.particleCount(); ++i) {
            EXPECT_NEAR(fx.particle(i).position.x, 1, 1e-4f);
            EXPECT_NEAR(fx.particle(i).position.y, 0.5f, 1e-3f);
        }
        // Moved halfway through one unit of flight. A world-space particle finishes it straight
        // up, at (1, 0) + (0, 1) = (1, 1); a local one has its whole path carried along, to (3, 1)
        // + (-1, 0) = (2, 1).
        parent.transform().setPosition({3, 0});
        parent.transform().setRotation(90);
        frames(perSecond / 2);
        // With no particles left the loop below would check nothing and pass.
        ASSERT_EQ(fx.particleCount(), 3);
        for (int i = 0; i < fx.particleCount(); ++i) {
            EXPECT_NEAR(fx.particle(i).position.x, c.after.x, 1e-3f) << (c.worldSpace ? "world" : "local");
            EXPECT_NEAR(fx.particle(i).position.y, c.after.y, 1e-3f) << (c.worldSpace ? "world" : "local");
        }
        parent.setActive(false);
    }
}

TEST_F(Particles, PlayingAgainReusesTheFixedPoolAndDropsTheOldest) {
    ParticleSettings s = steady(5, 1);
    s.maxParticles = 8;
    ParticleSystem& fx = effect(s);
    fx.play();
    frames(perSecond / 2);
    fx.play();
    // Five old and five new particles compete for eight places, so two of the first burst go and
    // three stay beside the whole second burst.
    EXPECT_EQ(fx.particleCount(), 8);
    EXPECT_EQ(fx.capacity(), 8);
    // Brings the first burst to 61 frames, just past its one-second life, while the second is only
    // 31 frames old.
    frames(perSecond / 2 + 1);
    EXPECT_EQ(fx.particleCount(), 5) << "the first burst gave up its oldest, then ended; the second is whole";

    // Fifty particles asked for with no frame in between: the pool has to make room during play()
    // itself, not at the next step.
    for (int i = 0; i < 10; ++i) fx.play();
    EXPECT_EQ(fx.particleCount(), 8);
    EXPECT_EQ(fx.capacity(), 8);
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(Particles, PlayingLastsTheDurationAndStopClearsOnlyWhenAsked) {
    ParticleSettings s = steady(6, 2, 1);
    s.duration = 0.5f;
    ParticleSystem& fx = effect(s);
    fx.play();
    EXPECT_TRUE(fx.isPlaying());
    frames(perSecond / 2 + 1);
    EXPECT_FALSE(fx.isPlaying()) << "the duration is over";
    EXPECT_TRUE(fx.isAlive()) << "its particles live on";

    fx.play();
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    // The six of the first burst, a little over half a second into their two seconds, and the six
    // just emitted. stop() without an argument removes neither.
    EXPECT_EQ(fx.particleCount(), 12);
    const float out = fx.particle(11).position.length();
    frames(6);
    EXPECT_GT(fx.particle(11).position.length(), out) << "a stopped system's particles fly on";

    fx.stop(true);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isAlive());
}

TEST_F(Particles, PooledEffectsBurstOnActivationFromWhereThePoolPutsThemAndClearOnDeactivation) {
    for (bool playOnAwake : {true, false}) {
        ParticleSettings s = steady(7, 2, 1);
        s.spreadAngle = 0;
        s.playOnAwake = playOnAwake;
        GameObject& tmpl = world().createTemplate("explosion");
        tmpl.addComponent<ParticleSystem>(s);
        GameObject& pooled = world().instantiate(tmpl, Vec2{0, 0});
        auto& fx = *pooled.getComponent<ParticleSystem>();
        // Counted before any frame has run: activation alone fills the burst.
        EXPECT_EQ(fx.particleCount(), playOnAwake ? 7 : 0);
        pooled.setActive(false);
        EXPECT_EQ(fx.particleCount(), 0);
        EXPECT_FALSE(fx.isPlaying());

        // A pool often wakes an effect first and places it after.
        pooled.setActive(true);
        pooled.transform().setPosition({2, 3});
        pooled.transform().setRotation(90);
        EXPECT_EQ(fx.particleCount(), playOnAwake ? 7 : 0);
        EXPECT_EQ(fx.isPlaying(), playOnAwake);
        frames(perSecond / 2);
        // Up turned by 90 degrees is (-1, 0), so half a second at one unit a second leads from (2,
        // 3) to (1.5, 3). The burst must use the placement made after activation, although its
        // count was already 7 before that.
        for (int i = 0; i < fx.particleCount(); ++i) {
            EXPECT_NEAR(fx.particle(i).position.x, 1.5f, 1e-3f);
            EXPECT_NEAR(fx.particle(i).position.y, 3, 1e-3f);
        }
        pooled.setActive(false);
    }
}

TEST_F(Particles, ATimeScaleOfZeroFreezesThem) {
    ParticleSettings s = steady(4, 0.5f, 2);
    s.gravity = 3;
    ParticleSystem& fx = effect(s);
    fx.play();
    frames(5);
    const Vec2 before = fx.particle(2).position;
    // The scale is global, so it is put back to 1 below. The 120 frames held here would be four
    // whole lifetimes of these particles if time ran.
    Time::setTimeScale(0);
    frames(2 * perSecond);
    EXPECT_EQ(fx.particleCount(), 4);
    EXPECT_EQ(fx.particle(2).position, before);
    EXPECT_TRUE(fx.isPlaying());
    Time::setTimeScale(1);
    // With the 5 frames before the freeze this makes 35, past the 30 of their life, so the age
    // went on from where it stopped.
    frames(perSecond / 2);
    EXPECT_EQ(fx.particleCount(), 0);
}

class ParticleDrawing : public test::RenderScene {
protected:
    ParticleSystem& burst(const std::string& art, Color colour, Vec2 at, float lifetime = 0.5f) {
        // With no speed the four particles lie on top of one another at the emitter, and with
        // constant size and colour the picture stays the same until they end.
        ParticleSettings s = steady(4, lifetime);
        s.art = art;
        s.startSizeMin = s.startSizeMax = 0.5f;
        s.endSizeFactor = 1;
        s.startColor = s.endColor = colour;
        s.playOnAwake = true;
        GameObject& o = world().create("burst " + art);
        o.transform().setPosition(at);
        return o.addComponent<ParticleSystem>(s);
    }
};

TEST_F(ParticleDrawing, ABurstDrawsItsColourAtItsSizeAtTheEmitterUntilItEnds) {
    struct Case {
        const char* art;
        test::Rgb expected;
        float litWidth;  // world units across the emitter that are lit; 0 for art with a soft edge
    };
    const Color orange = Color::bytes(255, 120, 0);
    // Measured from the camera's own projection of two points one unit apart, so the expected
    // widths hold for whatever view the fixture sets up.
    const float pixelsPerUnit = screenOf({1, 0}).x - screenOf({0, 0}).x;
    // The chip's shape fills 14 of the 16 units of its art, so a size of 0.5 lights 0.4375 world
    // units. Art that cannot be found is expected as full-size magenta, not in the burst's own
    // colour.
    const Case cases[] = {
        {"", test::rgbOf(orange), 0.5f},
        {"sprites/particles/spark.svg", test::rgbOf(orange), 0},
        {"sprites/particles/chip.svg", test::rgbOf(orange), 0.5f * 14 / 16},
        {"sprites/particles/missing.svg", {255, 0, 255}, 0.5f},
    };
    for (const auto& c : cases) {
        ParticleSystem& fx = burst(c.art, orange, {1, 2});
        test::Picture p = capture();
        const Vec2 at = screenOf({1, 2});
        EXPECT_LE(p.at(at).distance(c.expected), 6) << "'" << c.art << "'";
        EXPECT_EQ(p.at(screenOf({1, 2.5f})), test::Rgb{}) << "'" << c.art << "': half a unit away";
        if (c.litWidth > 0) {
            int lit = 0;
            // Counts bright pixels on one row through the emitter, 200 to either side, so the lit
            // shape must be less than 400 pixels wide to be measured whole.
            for (int x = int(at.x) - 200; x < int(at.x) + 200; ++x) lit += p.at(x, int(at.y)).brightest() > 128;
            EXPECT_NEAR(lit, c.litWidth * pixelsPerUnit, 2) << "'" << c.art << "'";
        }
        frames(perSecond / 2);
        EXPECT_EQ(capture().at(at), test::Rgb{}) << "'" << c.art << "' after its lifetime";
        fx.gameObject().setActive(false);
    }
}

TEST_F(ParticleDrawing, SortingOrderPlacesThemAmongTheSprites) {
    struct Case {
        int particleOrder, spriteOrder;
        test::Rgb onTop;
    };
    const test::Rgb red{255, 0, 0}, blue{0, 0, 255};
    // The first case is the tie: at equal orders the particles are drawn over the sprite.
    const Case cases[] = {{0, 0, red}, {-1, 0, blue}, {1, 0, red}, {2, 3, blue}};
    SpriteRenderer& square = sprite("test/square.svg", {-1, -1}, Color::bytes(0, 0, 255));
    // The long lifetime keeps one burst alive through all the captures, so only the two sorting
    // orders differ between cases.
    ParticleSystem& fx = burst("", Color::bytes(255, 0, 0), {-1, -1}, 100);
    for (const auto& c : cases) {
        fx.sortingOrder = c.particleOrder;
        square.sortingOrder = c.spriteOrder;
        EXPECT_EQ(capture().at(screenOf({-1, -1})), c.onTop) << c.particleOrder << " vs " << c.spriteOrder;
    }
}

}  // namespace
}  // namespace nf
