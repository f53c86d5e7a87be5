// Bursts of particles on a scene object: emitted by play() into a fixed pool, stepped in game time and drawn
// in the world pass through the main camera, in sorting order with the sprites.
#pragma once
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ParticleSettings.h"
#include "engine/Random.h"
#include "engine/Vec2.h"
#include "engine/WorldDrawable.h"

namespace nf {

class SvgArt;

// One particle as it is drawn this frame.
struct ParticleLook {
    Vec2 position;       // world units
    float size = 0;      // world units across
    float rotation = 0;  // degrees counter-clockwise
    Color color;
};

class ParticleSystem : public Behaviour<ParticleSystem>, public WorldDrawable {
public:
    ParticleSettings settings;

    explicit ParticleSystem(ParticleSettings settings = {});
    // A clone keeps the settings; its particles and its random sequence are its own.
    ParticleSystem(const ParticleSystem& other);

    // Emits a burst; while particles are alive it adds to them.
    void play();
    // Stops counting as playing; living particles fly on unless cleared.
    void stop(bool clearParticles = false);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return count_ > 0; }
    int particleCount() const { return count_; }
    // The pool's size: settings.maxParticles as it was when the system woke or last played.
    int capacity() const { return int(particles_.size()); }
    // 0 <= index < particleCount().
    ParticleLook particle(int index) const;

    // A system built ahead of its use (a pool filled with the scene) gives back the seed it drew when made and
    // draws one when placed (World::placeAsNew), so sparks follow the order effects come into play.
    static std::uint64_t seedsDrawn();
    static void rewindSeeds(std::uint64_t drawn);
    void placedAsNew() override;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void draw(Renderer& renderer, const Camera& camera) override;
    // Every pixel size a particle can take, idle or not: a burst's sparks grow and shrink through all of them.
    void prepare(Renderer& renderer, const Camera& camera) override;

private:
    struct Particle {
        Vec2 position;  // world, or relative to the object in local space
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float spin;
        bool fresh;  // not stepped yet: still relative to the object, whatever the space
    };
    // Where the object is this frame, with its turn worked out once for every particle.
    struct Frame {
        Vec2 origin;
        float rotation;
        float cos;
        float sin;
        Vec2 turn(Vec2 v) const { return {v.x * cos - v.y * sin, v.x * sin + v.y * cos}; }
    };

    void fitPool();
    void emit();
    Frame frame() const;
    ParticleLook look(const Particle& p, const Frame& f) const;

    std::vector<Particle> particles_;  // the first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    float playingFor_ = 0;
    Random random_;
    SvgArt* art_ = nullptr;
};

}  // namespace nf
