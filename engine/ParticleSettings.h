// How a particle effect looks and moves: one burst of sparks or chips per play, with defaults that read as a
// small explosion. Sizes, speeds and gravity are world units, whatever the object's scale.
#pragma once
#include <string>

#include "engine/Color.h"

namespace nf {

struct ParticleSettings {
    int burstCount = 16;     // particles each play() emits
    int maxParticles = 64;   // the fixed pool; a full system gives its oldest particles' slots to new ones
    float duration = 1;      // seconds it counts as playing after play(): how long a pool should keep it out
    bool playOnAwake = true;  // bursts whenever it is enabled, so a pooled effect fires on activation
    bool worldSpace = true;  // particles stay where they were emitted when the object moves; else they follow it

    float direction = 0;     // degrees counter-clockwise from the object's up
    float spreadAngle = 360;  // degrees, centred on the direction
    float startSpeedMin = 2;  // world units per second
    float startSpeedMax = 5;
    float startLifetimeMin = 0.35f;  // seconds
    float startLifetimeMax = 0.7f;
    float startLifetimeMultiplier = 1;  // the game scales whole effects with it
    float startSizeMin = 0.12f;  // world units across
    float startSizeMax = 0.25f;
    float endSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start size
    Color startColor = Color::white;
    Color endColor = Color::white.withAlpha(0);
    float gravity = 0;  // world units per second², towards the world's down
    float drag = 2;     // speed decays as e^(-drag·t): sparks fly out fast and settle
    float rotationSpeedMin = 0;  // degrees per second
    float rotationSpeedMax = 0;
    std::string art;  // SVG under the assets folder, tinted by the colour; empty draws plain squares
};

}  // namespace nf
