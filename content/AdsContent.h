// The ads of the game scene: the local ad network's host, the ad service, the ad glue and the merge board's
// ad trigger, with their settings.
#pragma once
#include <string>
#include <vector>

namespace nf {
class World;
}

void buildAds(nf::World& world);
// What the stand-in video shows, one at a time, on one line of its card.
const std::vector<std::string>& videoCardTips();
