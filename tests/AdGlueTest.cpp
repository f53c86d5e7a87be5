// What the ad glue asks of the network, setting by setting, and the ad service's own numbers: the coins a video
// pays, the schedule's counts, and the dump's word for a video waiting behind another.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdsDump.h"
#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "engine/GameObject.h"
#include "platform/AdNetworkHost.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

using ZuvedeviRarav::AdManager;

// Calls the ad glue or the ad service directly in the real game scene, then reads back what the
// local ad network recorded or what the ads dump says. SetUp runs the scene until the network is
// up, and a request shows its result some frames later, so tests run frames between asking and
// looking. The accessors look their object up on each call, because a scene load replaces the glue
// while the network and its playing video carry on.
class AdGlueTest : public test::GameplayTest {
public:
    void SetUp() override {
        GameplayTest::SetUp();
        // With this switch off, the game's own "ADS" events load nothing, so the slots and videos
        // seen here come from the test's calls.
        world().findFirst<AdsManager>()->openAllAds = false;
        frames(40);  // the network has started
    }
    ad::LocalAdNetwork& network() { return *ad::AdNetworkHost::network(); }
    ExampleAds& glue() { return *world().findFirst<ExampleAds>(); }
    // The condition is tested before each frame, so one that already holds costs no frames.
    // Running out of frames is not reported: the caller has to check the outcome afterwards.
    void framesUntil(const std::function<bool()>& condition, int most) {
        for (int i = 0; i < most && !condition(); ++i) frames(1);
    }
};

TEST_F(AdGlueTest, TheSdkIsConfiguredWithTheGamesMediationAndPrivacySettings) {
    const ad::SdkConfig& c = network().config();
    EXPECT_EQ(c.appId, "5461187");
    EXPECT_EQ(c.appName, "Numberfall");
    EXPECT_TRUE(c.useMediation);
    EXPECT_TRUE(c.debug);
    EXPECT_EQ(c.mediation.customLocalConfig, glue().customLocalConfig);
    const ad::MediationUserInfo& u = c.mediation.userInfo;
    EXPECT_EQ(u.age, 18);
    EXPECT_EQ(u.gender, "male");
    EXPECT_EQ(u.channel, "mediation-talven");
    EXPECT_EQ(u.subChannel, "mediation-sub-talven");
    EXPECT_EQ(u.userId, "mediation-userId-talven");
    EXPECT_EQ(u.userValueGroup, "mediation-user-value-talven");
    EXPECT_EQ(u.customInfos, (std::map<std::string, std::string>{{"customKey", "customValue"}}));
    const ad::PrivacyConfig& p = c.privacy;
    EXPECT_EQ(p.canUsePhoneState, false);
    EXPECT_EQ(p.canUseLocation, false);
    EXPECT_EQ(p.latitude, 39.4);
    EXPECT_EQ(p.longitude, 115.7);
    EXPECT_EQ(p.canUseOaid, false);
    EXPECT_EQ(p.limitPersonalAds, false);
    EXPECT_EQ(p.programmaticRecommend, false);
    EXPECT_EQ(p.forbiddenCaid, false);
}

TEST_F(AdGlueTest, ARewardedVideoIsAskedForWithItsSlot) {
    glue().LoadRewardAd();
    // Read with no frame in between: the slot is recorded when the load is asked for, not when the
    // ad arrives.
    const ad::AdSlot& s = network().lastRewardSlot();
    EXPECT_EQ(s.codeId, glue().rewardPlacementId);
    EXPECT_EQ(s.userId, "viruzo");
    EXPECT_EQ(s.orientation, ad::Orientation::Vertical);
    EXPECT_EQ(s.rewardName, "钻石");
    EXPECT_EQ(s.rewardAmount, 10);
    EXPECT_EQ(s.mediaExtra, "media_extra");
    EXPECT_EQ(s.mediation.scenarioId, "reward-m-scenarioId");
    EXPECT_TRUE(s.mediation.bidNotify);
    EXPECT_FALSE(s.mediation.useSurfaceView);
}

TEST_F(AdGlueTest, ABannerIsAskedForWithItsSlotAndShownAtItsPlace) {
    glue().LoadExpressBannerAd();
    const ad::AdSlot& s = network().lastBannerSlot();
    EXPECT_EQ(s.codeId, glue().bannerPlacementId);
    EXPECT_EQ(s.slideIntervalTime, 30);
    EXPECT_EQ(s.mediation.scenarioId, "talven-SetScenarioId");
    EXPECT_EQ(s.mediation.wxAppId, "talven-wxAppId");
    EXPECT_TRUE(s.mediation.bidNotify);
    EXPECT_TRUE(s.mediation.allowShowCloseBtn);
    EXPECT_TRUE(s.mediation.muted);
    EXPECT_FLOAT_EQ(s.mediation.volume, 0.7f);
    framesUntil([&] { return network().bannerOnScreen().has_value(); }, 60);
    ASSERT_TRUE(network().bannerOnScreen());
    EXPECT_EQ(network().bannerOnScreen()->x, 0);
    EXPECT_EQ(network().bannerOnScreen()->y, 500);
    // The slot gives the interval in seconds and the banner holds it in milliseconds: 30 becomes
    // 30000.
    EXPECT_EQ(network().bannerOnScreen()->slideIntervalMilliseconds, 30000);
}

// The maximum is never drawn: from 99 to 100 the draw is always 99, which pays 95.
TEST_F(AdGlueTest, AVideosCoinsAreWholeFivesBelowTheMaximum) {
    AdManager& ads = *AdManager::Instance;
    struct Case {
        int min, max;
        std::set<int> outcomes;
    };
    // From 50 to 100 the draw is 50 to 99, rounded down to a five: 73 pays 70. Each of the ten
    // outcomes covers five draws, so with even odds 2000 tries all but surely meet them all, and
    // comparing whole sets catches a missing value as well as a stray one.
    for (const Case& c : {Case{99, 100, {95}}, Case{50, 100, {50, 55, 60, 65, 70, 75, 80, 85, 90, 95}}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        ads.minRewardedCoins = c.min;
        ads.maxRewardedCoins = c.max;
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(ads.DrawRewardedCoins());
        EXPECT_EQ(seen, c.outcomes);
    }
}

TEST_F(AdGlueTest, TheSchedulesCountsAreCopiedInTheFirstFrame) {
    GameObject& o = world().create("AdManager alone");
    // The object is inactive before the component is added, so the schedule can be filled in
    // before the component's first frame.
    o.setActive(false);
    // The service of the scene stays; this one is tried alone, in a scene of its own.
    world().destroyImmediate(AdManager::Instance->gameObject());
    AdManager& ads = o.addComponent<AdManager>();
    ShowAdConfig later;
    later.GameStateCountForShowAd = 5;
    ads.listShowInterstitialAdConfig = {ShowAdConfig{}, later};
    o.setActive(true);
    EXPECT_TRUE(ads.listShowAdCount.empty()) << "not before the first frame";
    frames(1);
    // One count per entry, in the schedule's order: the default entry gives 2 and the second gives
    // its own 5.
    EXPECT_EQ(ads.listShowAdCount, (std::vector<int>{2, 5}));
}

// A video loaded by the scene now shown waits behind one that an earlier load of the scene left playing.
TEST_F(AdGlueTest, TheDumpSaysLoadedForAVideoWaitingBehindAnother) {
    glue().LoadRewardAd();
    framesUntil([&] { return network().videoOnScreen().has_value(); }, 60);
    ASSERT_TRUE(network().videoOnScreen());
    GameManager::isRestart() = false;
    world().loadSceneNow("Gameplay");
    frames(2);
    // The new scene's glue holds no ad, although the old scene's video is still on screen.
    EXPECT_EQ(describeAds()["rewardAd"], "none");
    glue().LoadRewardAd();
    EXPECT_EQ(describeAds()["rewardAd"], "loading");
    // Long enough for the load to finish but not for the first video to end, so the second ad is
    // held and not yet shown.
    frames(40);
    EXPECT_EQ(describeAds()["rewardAd"], "loaded");
    framesUntil([&] { return describeAds()["rewardAd"] != "loaded"; }, 400);
    EXPECT_EQ(describeAds()["rewardAd"], "showing") << "its turn came";
}

}  // namespace
}  // namespace nf
