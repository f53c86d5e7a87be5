#include "player/PlayerController.h"

#include "engine/GameObject.h"
#include "engine/World.h"

// A newer cannon replaces an older one.
void PlayerController::awake() {
    if (PlayerController* old = Instance.get(); old && old != this) nf::World::current().destroyImmediate(old->gameObject());
    Instance = this;
}

void PlayerController::onDestroy() {
    if (Instance.get() == this) Instance = {};
}
