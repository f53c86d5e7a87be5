#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SvgArt.h"
#include "engine/Time.h"

namespace nf {

namespace {
// Every system draws from its own generator so that effects never shift the game's seeded sequence; seeded
// by creation order, a replayed game still shows the same sparks.
std::uint64_t g_systems = 0;
Random nextGenerator() { return Random(0x7061727469636c65ull + ++g_systems); }

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings s) : settings(std::move(s)), random_(nextGenerator()) {}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), WorldDrawable(other), settings(other.settings), random_(nextGenerator()) {}

std::uint64_t ParticleSystem::seedsDrawn() { return g_systems; }
void ParticleSystem::rewindSeeds(std::uint64_t drawn) { g_systems = drawn; }
void ParticleSystem::placedAsNew() { random_ = nextGenerator(); }

void ParticleSystem::awake() { fitPool(); }

void ParticleSystem::onEnable() {
    if (settings.playOnAwake) play();
}

void ParticleSystem::onDisable() { stop(true); }

void ParticleSystem::fitPool() {
    const auto size = std::size_t(std::max(settings.maxParticles, 0));
    if (particles_.size() == size) return;
    particles_.resize(size);
    count_ = std::min(count_, int(size));
}

void ParticleSystem::play() {
    fitPool();
    art_ = settings.art.empty() ? nullptr : &Renderer::current().art(settings.art);
    playing_ = true;
    playingFor_ = 0;
    if (particles_.empty()) return;
    for (int i = 0; i < settings.burstCount; ++i) emit();
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) count_ = 0;
}

void ParticleSystem::emit() {
    Particle* slot = nullptr;
    if (count_ < capacity()) {
        slot = &particles_[std::size_t(count_++)];
    } else {
        slot = &*std::max_element(particles_.begin(), particles_.end(),
                                  [](const Particle& a, const Particle& b) { return a.age < b.age; });
    }
    const ParticleSettings& s = settings;
    const float heading = s.direction + random_.range(-s.spreadAngle / 2, s.spreadAngle / 2);
    Particle& p = *slot;
    // Heading and origin stay relative to the object until the first step: a pool may place an effect just
    // after waking it, and the burst must come from where the object is by then.
    p.position = {};
    p.velocity = Vec2{0, 1}.rotated(heading) * random_.range(s.startSpeedMin, s.startSpeedMax);
    p.age = 0;
    p.lifetime = random_.range(s.startLifetimeMin, s.startLifetimeMax) * s.startLifetimeMultiplier;
    p.size = random_.range(s.startSizeMin, s.startSizeMax);
    p.spin = random_.range(s.rotationSpeedMin, s.rotationSpeedMax);
    // Spinning chips start at any angle so that a burst does not turn in step.
    p.rotation = p.spin != 0 ? random_.range(0.0f, 360.0f) : 0;
    p.fresh = true;
}

void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    if (playing_ && (playingFor_ += dt) >= settings.duration) playing_ = false;
    if (count_ == 0) return;

    const Frame f = frame();
    // Gravity pulls towards the world's down; in local space that down turns with the object.
    const Vec2 down{0, -settings.gravity};
    const Vec2 fall = settings.worldSpace ? down : down.rotated(-f.rotation);
    const float keep = std::exp(-settings.drag * dt);
    int alive = 0;
    for (int i = 0; i < count_; ++i) {
        Particle p = particles_[std::size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        if (p.fresh && settings.worldSpace) {
            p.position = f.origin;
            p.velocity = f.turn(p.velocity);
            p.rotation += f.rotation;
        }
        p.fresh = false;
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        // Kept in order so that overlapping particles do not swap places as others die.
        particles_[std::size_t(alive++)] = p;
    }
    count_ = alive;
}

ParticleSystem::Frame ParticleSystem::frame() const {
    const float rotation = transform().rotation();
    const float radians = rotation * 3.14159265358979f / 180.0f;
    return {transform().position(), rotation, std::cos(radians), std::sin(radians)};
}

ParticleLook ParticleSystem::look(const Particle& p, const Frame& f) const {
    const float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
    ParticleLook l;
    l.size = p.size * (1 + (settings.endSizeFactor - 1) * t);
    l.color = lerp(settings.startColor, settings.endColor, t);
    if (settings.worldSpace && !p.fresh) {
        l.position = p.position;
        l.rotation = p.rotation;
    } else {
        l.position = f.origin + f.turn(p.position);
        l.rotation = p.rotation + f.rotation;
    }
    return l;
}

ParticleLook ParticleSystem::particle(int index) const { return look(particles_[std::size_t(index)], frame()); }

void ParticleSystem::prepare(Renderer& renderer, const Camera& camera) {
    if (settings.art.empty()) return;
    SvgArt& art = renderer.art(settings.art);
    if (art.placeholder()) return;
    const float scale = renderer.letterbox().scale;
    const float pixels = pixelsPerWorldUnit(camera) * scale;
    const float smallest = settings.startSizeMin * std::min(1.0f, settings.endSizeFactor);
    const float largest = settings.startSizeMax * std::max(1.0f, settings.endSizeFactor);
    DrawOptions o;
    // A copy of a spinning particle is turned; the renderer decides by the angle how it draws one.
    if (settings.rotationSpeedMin != 0 || settings.rotationSpeedMax != 0) o.rotation = 45;
    for (int width = std::max(1, int(std::lround(smallest * pixels))); width <= int(std::lround(largest * pixels));
         ++width) {
        const Texture* picture = art.raster(renderer.sdlRenderer(), width, renderer.frame(), nullptr);
        if (!picture) return;
        renderer.drawTexture(*picture, {0, 0, float(picture->width()) / scale, float(picture->height()) / scale}, o);
    }
}

void ParticleSystem::draw(Renderer& renderer, const Camera& camera) {
    if (count_ == 0) return;
    const float k = pixelsPerWorldUnit(camera);
    const float outputScale = renderer.letterbox().scale;
    const float aspect = art_ ? art_->size().y / art_->size().x : 1;
    const Frame f = frame();
    for (int i = 0; i < count_; ++i) {
        const ParticleLook l = look(particles_[std::size_t(i)], f);
        const Vec2 at = camera.worldToScreen(l.position);
        float w = l.size * k, h = w * aspect;
        // Each particle is copied from a rasterisation of its own pixel size: one to one is the software
        // renderer's fast path, where a scaled, blended copy goes through temporary surfaces every time.
        // Colours change every frame, so they tint the copy and are never baked into the art.
        const Texture* picture =
            art_ ? art_->raster(renderer.sdlRenderer(), int(std::lround(w * outputScale)), renderer.frame(),
                                nullptr)
                 : nullptr;
        if (picture) {
            w = float(picture->width()) / outputScale;
            h = float(picture->height()) / outputScale;
        }
        const Rect d{at.x - w / 2, at.y - h / 2, w, h};
        if (picture) {
            DrawOptions o;
            o.rotation = l.rotation;
            o.tint = l.color;
            renderer.drawTexture(*picture, d, o);
        } else {
            // Missing art shows as the engine's magenta placeholder, fading like the particle would.
            renderer.fillRect(d, art_ ? Color::magenta.withAlpha(l.color.a) : l.color, l.rotation);
        }
    }
}

}  // namespace nf
