// The screen that asks for a rewarded video, as the ad service sees it when the video ends. The ad service
// sits below the game, so the game lends itself through this rather than being reached directly.
#pragma once
#include "engine/ObjectHandle.h"

class RewardedVideoClient {
public:
    // The object the client lives on: once it is gone (a scene reload), the client asks no more.
    virtual nf::ObjectHandle RewardedVideoClientObject() const = 0;
    // The game is waiting on the revive offer.
    virtual bool IsReviving() const = 0;
    virtual void ContinueGame() = 0;
    virtual void EndGame() = 0;
    virtual void RewardCoins(float delay, int coins) = 0;

protected:
    ~RewardedVideoClient() = default;
};
