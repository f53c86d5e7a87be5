// The ads' state for the game's state dump: the network, the glue's rewarded video and banner, the service's flag.
#pragma once
#include <nlohmann/json.hpp>

nlohmann::json describeAds();
