/*
 * Owns the ad network and drives it once a frame. The first host's awake makes the network, update
 * pumps it and copies its on-screen state to the card, and onDestroy releases it.
 */
#include "platform/AdNetworkHost.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "platform/ScreenDensity.h"

namespace nf::ad {

LocalAdNetwork* AdNetworkHost::network() {
    AdNetworkHost* host = Instance.get();
    return host ? host->network_.get() : nullptr;
}

void AdNetworkHost::awake() {
    World& world = World::current();
    // A duplicate leaves before making a network, so its network_ stays null, which update checks
    // for.
    if (Instance) {
        world.destroyImmediate(gameObject());
        return;
    }
    Instance = this;
    world.dontDestroyOnLoad(gameObject());
    LocalAdNetworkSettings settings = nextSettings;
    settings.closeWhenWatched = Runtime::current().headless();
    // Unknown, as headless: one density-independent unit a pixel.
    settings.dpi = screenDpi() > 0 ? screenDpi() : 160;
    network_ = std::make_shared<LocalAdNetwork>(settings, makeAdWorker());
    // Scripts press only the card's buttons while it shows, as a finger could.
    Canvas::current().setModal(card.card);
}

void AdNetworkHost::update() {
    if (!network_) return;
    // Pumped first, so the card shows what changed in this same frame.
    network_->pump(Time::realTime());
    card.show(network_->videoOnScreen(), network_->bannerOnScreen());
}

void AdNetworkHost::onDestroy() {
    // A duplicate's removal must not clear the live host's Instance.
    if (Instance.get() == this) Instance = {};
    network_.reset();
}

}  // namespace nf::ad
