// The advertising networks a rewarded video or an interstitial may come from.
#pragma once
#include <cstdint>

enum class AdType : std::int32_t { TalvenAd = 0, Admob = 1 };
