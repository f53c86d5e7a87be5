// What the ad glue counts for the whole run: the repeat views of rewarded videos offered and taken.
#pragma once
#include "engine/Component.h"

struct AdSession : nf::Behaviour<AdSession> {
    int nowPlayAgainCount = 0;
    int nextPlayAgainCount = 0;
};
