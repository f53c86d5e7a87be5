// The real game scene with its local ad network started, for tests of rewarded videos and the ad glue: each test
// leaves the network's settings, the time holds and the game-state handlers as it found them.
#pragma once
#include <gtest/gtest.h>

#include "ads/ExampleAds.h"
#include "gameplay/GameManager.h"
#include "platform/AdNetworkHost.h"
#include "platform/LocalAdNetwork.h"
#include "tests/GameplayFixture.h"

namespace nf::test {

class AdNetworkTest : public GameplayTest {
public:
    using GameplayTest::frames;
    using GameplayTest::game;

    void SetUp() override {
        GameplayTest::SetUp();
        frames(40);  // the network has started
    }
    void TearDown() override {
        ad::AdNetworkHost::nextSettings = {};
        runtime->clock.holds = 0;
        GameplayTest::TearDown();
        // With the scene gone, a handler still subscribed holds a finished test's locals.
        EXPECT_EQ(GameManager::GameStateChanged.size(), 0u) << "a handler outlived its test";
    }

    ad::LocalAdNetwork& network() { return *ad::AdNetworkHost::network(); }
    ExampleAds& glue() { return *world().findFirst<ExampleAds>(); }
};

}  // namespace nf::test
