/*
 * Creates the spin in start and advances it by each frame's deltaTime.
 */
#include "merge/Ro360.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void Ro360::start() { spin.emplace(rotationDuration); }

void Ro360::update() {
    if (spin) transform().setLocalRotation(spin->step(nf::Time::deltaTime()));
}
