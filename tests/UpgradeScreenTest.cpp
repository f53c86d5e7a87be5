// The upgrade screen on its real scene: prices derived from the stored levels (saturating far beyond 32 bits),
// the strict balance test of the buy buttons, what a purchase does and what survives leaving, the top level.
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/StoreFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "screens/UpgradeController.h"
#include "screens/UpgradePrice.h"
#include "services/CoinManager.h"
#include "services/DataController.h"
#include "services/SoundManager.h"
#include "tests/CommitLimit.h"
#include "tests/PlayScript.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;
// The largest 64-bit value, where a positive price stops once doubling would pass it.
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
// A stored level of nothing at all.
constexpr std::int64_t absent = std::int64_t(1) << 31;

// Runs each test on a fresh runtime with the real scenes. Levels and balance go into the store
// before the scene loads, and buttons are pressed through the canvas, so the tests take the same
// path as a player's click.
class UpgradeScreenTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The scenes are loaded by name later on, so they have to be registered first, and world()
        // is ready for that only after the base SetUp.
        registerScenes(world());
    }
    // Enters the screen with these stored levels (or none) and balance.
    UpgradeController& enter(std::int64_t ss, std::int64_t bp, int coins) {
        // Passing absent writes nothing, so a level stored earlier in the same test stays as it
        // was. Its value, 2^31, is one past the largest int and cannot collide with a level that
        // fits the store's int.
        if (ss != absent) runtime->store.setInt(DataController::SS_Level_PPK, int(ss));
        if (bp != absent) runtime->store.setInt(DataController::BP_Level_PPK, int(bp));
        runtime->store.setInt(CoinManager::PPK_COINS, coins);
        world().loadSceneNow("Upgrade");
        // Callers read labels and button states straight away, so one frame runs before the
        // controller is handed out.
        frames(1);
        return *UpgradeController::Instance;
    }
    void press(const std::string& name) {
        UiButton* button = Canvas::current().findButton(name);
        // A fatal assertion in a helper returns from the helper only. The calling test goes on
        // after a missing button, so its later expectations may fail as well.
        ASSERT_NE(button, nullptr) << name << " is not shown and usable";
        Canvas::current().click(*button);
        frames(1);
    }
    int coins() { return CoinManager::Instance->Coins(); }
    SoundManager& sound() { return *SoundManager::Instance; }
    static std::string textOf(const Ref<UiLabel>& label) { return label->text(); }
};

// Covers both sides of the limit: 5 doubled 60 times still fits, while the 61st doubling would
// pass 2^63 - 1 and gives that maximum instead. Likewise 1 reaches 2^62 exactly and stops at the
// next step. Negative prices stop at the minimum, zero stays zero however often it is doubled, and
// a negative count leaves the price alone.
TEST(UpgradePrice, DoublesInSixtyFourBitsAndStopsAtTheEnds) {
    struct Case {
        std::int64_t price, times, doubled;
    };
    for (const Case& c : {Case{5, 0, 5}, Case{5, 1, 10}, Case{5, 2, 20}, Case{5, 29, 2684354560},
                          Case{5, 60, 5764607523034234880}, Case{5, 61, most}, Case{1, 62, std::int64_t(1) << 62},
                          Case{1, 63, most}, Case{5, 2'000'000'000, most}, Case{most, 1, most}, Case{0, 80, 0},
                          Case{-5, 1, -10}, Case{-5, 70, std::numeric_limits<std::int64_t>::min()}, Case{5, -3, 5}}) {
        SCOPED_TRACE(std::to_string(c.price) + " doubled " + std::to_string(c.times) + " times");
        EXPECT_EQ(UpgradePrice::Doubled(c.price, c.times), c.doubled);
    }
    // The price of the next level is the base doubled level - 1 times: level 3 gives 5 * 2 * 2 =
    // 20, and level 1 pays the plain base.
    EXPECT_EQ(UpgradePrice::OfNextLevel(5, 3), 20);
    EXPECT_EQ(UpgradePrice::OfNextLevel(5, 1), 5);
}

struct EntryCase {
    const char* name;
    std::int64_t ssStored, bpStored;  // absent: nothing stored
    int coins;
    // Prices need 64 bits although the balance is an int: at level 50 the price is already 5 *
    // 2^49.
    std::int64_t ssPrice, bpPrice;
    const char* ssLevelText;
    const char* bpLevelText;
    bool ssUsable, bpUsable;
    // The interval is 0.12 s less 0.0018 s per level: level 3 gives 0.1146 and level 4 gives
    // 0.1128. At level 50 it reaches 0.03, and the text names the top level instead of a next
    // value.
    const char* ssGain;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class UpgradeEntry : public UpgradeScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(UpgradeEntry, PricesLevelsAndButtonsFollowTheStoredLevels) {
    const EntryCase& c = GetParam();
    UpgradeController& u = enter(c.ssStored, c.bpStored, c.coins);
    EXPECT_EQ(u.SSUpgradePrice, c.ssPrice);
    EXPECT_EQ(u.BPUpgradePrice, c.bpPrice);
    EXPECT_EQ(textOf(u.SSUpgradePriceTxt), std::to_string(c.ssPrice));
    EXPECT_EQ(textOf(u.BPUpgradePriceTxt), std::to_string(c.bpPrice));
    EXPECT_EQ(textOf(u.SS_LevelTxt), c.ssLevelText);
    EXPECT_EQ(textOf(u.BP_LevelTxt), c.bpLevelText);
    EXPECT_EQ(textOf(u.coinTxt), std::to_string(c.coins));
    EXPECT_EQ(u.SS_UpgradeBtn->usable(), c.ssUsable);
    EXPECT_EQ(u.BP_UpgradeBtn->usable(), c.bpUsable);
    EXPECT_EQ(textOf(u.SS_GainTxt), c.ssGain);
}

// Five and six coins against a price of 5 pin the strict test: a balance equal to the price does
// not buy. Twenty coins against 20 at level 3 repeat it, while the other track stays usable at 5.
// Levels 0 and -4 cost the base, since a count of doublings below zero changes nothing. Level 62
// would cost 5 * 2^61, which no longer fits, so it shows the 64-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeEntry,
    ::testing::Values(
        EntryCase{"first_visit_five_coins", absent, absent, 5, 5, 5, "LEVEL: 1",
                  "LEVEL: 1", false, false, "interval 0.1182 s \u2192 0.1164 s"},
        EntryCase{"first_visit_six_coins", absent, absent, 6, 5, 5, "LEVEL: 1",
                  "LEVEL: 1", true, true, "interval 0.1182 s \u2192 0.1164 s"},
        EntryCase{"levels_3_and_1", 3, 1, 20, 20, 5, "LEVEL: 3", "LEVEL: 1", false, true,
                  "interval 0.1146 s \u2192 0.1128 s"},
        EntryCase{"levels_0_and_negative", 0, -4, 6, 5, 5, "LEVEL: 0", "LEVEL: -4", true, true,
                  "interval 0.12 s \u2192 0.1182 s"},
        EntryCase{"level_50_rich", 50, 49, 2'000'000'000, 5LL << 49, 5LL << 48, "LEVEL: 50", "LEVEL: 49", false,
                  false, "interval 0.03 s, the top level"},
        EntryCase{"levels_of_two_billion", 2'000'000'000, 62, 2'000'000'000, most, most, "LEVEL: 2000000000",
                  "LEVEL: 62", false, false, "interval 0.03 s, the top level"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeScreenTest, BuyingALevelChargesItsPriceDoublesItAndTheNextVisitShowsTheSame) {
    UpgradeController& u = enter(absent, absent, 20);
    press("SS_UpgradeBtn");
    EXPECT_EQ(sound().unlock.simultaneousPlayCount, 1);
    EXPECT_EQ(DataController::Get_SS_Level(), 2);
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(runtime->store.getInt(CoinManager::PPK_COINS), 15);
    EXPECT_EQ(u.SSUpgradePrice, 10);
    EXPECT_EQ(u.BPUpgradePrice, 5) << "the other track keeps its price";
    // Labels are compared only after a further frame, whereas the prices, level and balance above
    // are checked right after the press.
    frames(1);
    EXPECT_EQ(textOf(u.SS_LevelTxt), "LEVEL: 2");
    EXPECT_EQ(textOf(u.SSUpgradePriceTxt), "10");
    EXPECT_EQ(textOf(u.SS_GainTxt), "interval 0.1164 s \u2192 0.1146 s");

    press("BP_UpgradeBtn");
    EXPECT_EQ(DataController::Get_BP_Level(), 2);
    EXPECT_EQ(coins(), 10);
    frames(1);
    // Speed grows by 0.8 a level: 41.6 at level 2, 42.4 at level 3.
    EXPECT_EQ(textOf(u.BP_GainTxt), "speed 41.6 \u2192 42.4");
    EXPECT_FALSE(u.SS_UpgradeBtn->usable()) << "10 coins do not buy a level of 10";

    // The two purchases sounded the unlock clip and not the button clip, so the count of one after
    // Back comes from Back alone.
    EXPECT_EQ(sound().button.simultaneousPlayCount, 0);
    press("backBtn");
    EXPECT_EQ(sound().button.simultaneousPlayCount, 1) << "Back plays the button sound";
    EXPECT_EQ(world().sceneName(), "Gameplay") << "at once, without a delay";
    // Here the prices are derived anew from the stored level 2, 5 * 2 = 10, and must agree with
    // the price that was doubled in place by the purchase.
    UpgradeController& again = enter(2, 2, 50);
    EXPECT_EQ(again.SSUpgradePrice, 10);
    EXPECT_EQ(again.BPUpgradePrice, 10);
}

// Made before the runtime, so that the store's connection takes the limit.
class UpgradeCommitTest : public UpgradeScreenTest {
protected:
    // GoogleTest calls SetUp, which starts the runtime, only after the whole fixture including
    // this member is constructed.
    test::CommitLimit limit;
};

// The file refuses every commit after the purchase's first, as a kill right after it would leave the file:
// the level and the balance got there together.
TEST_F(UpgradeCommitTest, APurchaseReachesTheFileInOneCommit) {
    struct Case {
        const char* button;
        std::string_view levelKey;
        int coinsAfter;
    };
    enter(absent, absent, 20);
    // The order matters: the second purchase starts from the 15 coins the first one left, hence 10
    // after it.
    for (const Case& c : {Case{"SS_UpgradeBtn", DataController::SS_Level_PPK, 15},
                          Case{"BP_UpgradeBtn", DataController::BP_Level_PPK, 10}}) {
        SCOPED_TRACE(c.button);
        limit.allow(1);
        press(c.button);
        limit.lift();
        StoreEntries onFile;
        std::string why;
        // Reads the save folder itself rather than the running store, whose values in memory would
        // look right even if a commit had been refused.
        ASSERT_TRUE(StoreFile::readWithoutWriting(runtime->options().saveFolder, onFile, why)) << why;
        EXPECT_EQ(onFile[std::string(c.levelKey)], StoreValue(2));
        EXPECT_EQ(onFile[std::string(CoinManager::PPK_COINS)], StoreValue(c.coinsAfter));
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_TRUE(runtime->store.written());
    }
}

// At level 50 the derived price exceeds any int balance, so the button would be unusable and the
// press would prove nothing. Lowering the price makes both buttons usable and leaves the level as
// the only ground for refusal.
TEST_F(UpgradeScreenTest, AtTheTopLevelAUsableButtonBuysNothing) {
    UpgradeController& u = enter(50, 50, 2'000'000'000);
    u.SSUpgradePrice = u.BPUpgradePrice = 100;  // a base the scene could set, low enough to afford
    frames(1);
    press("SS_UpgradeBtn");
    press("BP_UpgradeBtn");
    EXPECT_EQ(sound().unlock.simultaneousPlayCount, 0);
    EXPECT_EQ(DataController::Get_SS_Level(), 50);
    EXPECT_EQ(DataController::Get_BP_Level(), 50);
    EXPECT_EQ(coins(), 2'000'000'000);
    // A refused purchase must not double the price either, which would make it 200.
    EXPECT_EQ(u.SSUpgradePrice, 100);
}

TEST_F(UpgradeScreenTest, TheMenuButtonOpensTheScreenHalfASecondLater) {
    world().loadSceneNow("Gameplay");
    frames(1);
    press("upgradeBtn");
    // Half a second is 30 frames at 60 a second. The press ran one, so 29 have passed at the first
    // check and 33 at the second.
    frames(28);
    EXPECT_EQ(world().sceneName(), "Gameplay");
    frames(4);
    EXPECT_EQ(world().sceneName(), "Upgrade");
}

// By script, as a player would: from the menu to the screen, one level of shooting speed, back, and again.
TEST_F(UpgradeScreenTest, AScriptBuysALevelAndTheNextVisitAsksTheDoubledPrice) {
    world().loadSceneNow("Gameplay");
    frames(1);
    // This test stores no balance of its own, so the expectations below are relative to whatever
    // the game starts with.
    const int before = CoinManager::Instance->Coins();
    const std::string bought = (runtime->options().saveFolder / "bought.json").string();
    const std::string again = (runtime->options().saveFolder / "again.json").string();
    // Each wait of 40 frames outlasts the half-second delay of the menu button, so both dumps are
    // taken on the upgrade screen.
    ASSERT_EQ(test::playScript(*runtime, "press upgradeBtn\nframes 40\npress SS_UpgradeBtn\nframes 1\ndump " + bought +
                                             "\npress backBtn\nframes 3\npress upgradeBtn\nframes 40\ndump " + again + "\n"),
              "");
    const auto first = nlohmann::json::parse(std::ifstream(bought));
    EXPECT_EQ(first["scene"], "Upgrade");
    EXPECT_EQ(first["upgrade"]["ssLevel"], 2);
    EXPECT_EQ(first["upgrade"]["ssPrice"], 10);
    EXPECT_EQ(first["upgrade"]["bpPrice"], 5);
    EXPECT_EQ(first["coins"], before - 5);
    const auto second = nlohmann::json::parse(std::ifstream(again));
    EXPECT_EQ(second["scene"], "Upgrade");
    EXPECT_EQ(second["upgrade"]["ssPrice"], 10);
    EXPECT_EQ(second["upgrade"]["ssUsable"], before - 5 > 10);
}

TEST_F(UpgradeScreenTest, BothShopButtonsArePutAwayInAGameAndOfferedAgainAtGameOver) {
    world().loadSceneNow("Gameplay");
    frames(1);
    EXPECT_NE(Canvas::current().findButton("characterBtn"), nullptr) << "on the menu";
    GameController::instance->PlaceRandomItem();
    frames(1);
    press("playBtn");
    EXPECT_EQ(Canvas::current().findButton("upgradeBtn"), nullptr);
    EXPECT_EQ(Canvas::current().findButton("characterBtn"), nullptr);
    GameManager::Instance->Revive();
    frames(1);
    EXPECT_EQ(Canvas::current().findButton("upgradeBtn"), nullptr) << "not over the revive offer";
    GameManager::Instance->GameOver();
    frames(32);  // the panel comes half a second later
    // An advertisement may cover the panel for a while; the buttons are there once it closes.
    for (const char* name : {"upgradeBtn", "characterBtn"}) {
        // Looked up in the world and asked directly, because a search through the canvas could
        // miss a button that is covered.
        GameObject* o = world().findObject(name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->getComponent<UiButton>()->usable()) << name;
    }
    UiButton* button = world().findObject("characterBtn")->getComponent<UiButton>();
    // Calls the handler itself instead of clicking through the canvas, so a covering advertisement
    // cannot swallow the click.
    button->onClick();
    frames(31);
    EXPECT_EQ(world().sceneName(), "Character");
}

}  // namespace
}  // namespace nf
