// The real game scene with its local ad network started, for tests of rewarded videos and the ad glue: each test
// leaves the network's settings, the time holds and the game-state handlers as it found them.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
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
    bool videoShowing() { return network().videoOnScreen().has_value(); }

    // A network of other settings, in a freshly loaded scene.
    void remakeNetwork(const ad::LocalAdNetworkSettings& settings) {
        ad::AdNetworkHost::nextSettings = settings;
        world().destroyImmediate(ad::AdNetworkHost::Instance->gameObject());
        reload();
    }
    void reload() {
        GameManager::isRestart() = false;
        world().loadSceneNow("Gameplay");
        frames(40);
    }
    bool pressIfShown(const std::string& name) {
        UiButton* button = Canvas::current().findButton(name);
        if (!button) return false;
        Canvas::current().click(*button);
        frames(1);
        return true;
    }
    // Runs frames until the condition holds, at most the given number; whether it came to hold.
    bool until(const std::function<bool()>& condition, int most) {
        for (int i = 0; i < most; ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
    // The revive offer of a game played for a while, with the board's own videos kept out of the way.
    void reviveOffer() {
        world().findFirst<AdsManager>()->openAllAds = false;
        GameController::instance->PlaceRandomItem();
        frames(1);
        ASSERT_TRUE(pressIfShown("playBtn"));
        frames(120);
        game().Revive();
        frames(1);
        ASSERT_EQ(game().GetGameState(), GameState::Revive);
    }
};

}  // namespace nf::test
