// Keeps the local ad network for the whole run: one per world, on an object that survives scene loads, which
// moves the network on once a frame and shows its video card and banner.
//
// - The first host made in a world becomes Instance; later ones (brought by later scene loads) remove
//   themselves at once.
// - The network lives and dies with the host: destroying it joins the worker and drops every callback not yet
//   delivered.
// - The network runs on real time, which headless runs advance by the fixed frame clock, also while the game
//   is paused.
#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "platform/LocalAdNetwork.h"
#include "platform/VideoCard.h"

namespace nf::ad {

class AdNetworkHost : public Behaviour<AdNetworkHost> {
public:
    static inline Ref<AdNetworkHost> Instance;
    // What the next network made takes; the command line sets its fill.
    static inline LocalAdNetworkSettings nextSettings;

    AdNetworkHost() = default;
    // Each host has a network of its own.
    AdNetworkHost(const AdNetworkHost& o) : Behaviour(o), card(o.card) {}

    // Built by the scene, under the host's object.
    VideoCard card;

    // The network of the live host, or nullptr when there is none.
    static LocalAdNetwork* network();

    // A video plays on in real time, game paused or not.
    bool runsWhilePaused() const override { return true; }
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    std::shared_ptr<LocalAdNetwork> network_;
};

}  // namespace nf::ad
