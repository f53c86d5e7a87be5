// The ads of the game scene: the local ad network's host, the ad service, the ad glue and the merge board's
// ad trigger, with their settings.
#pragma once

namespace nf {
class World;
}

void buildAds(nf::World& world);
