// The boost-up stock: seeded once per installation, read from the store on every call (so a damaged value
// reads as none), changed by any amount; and the progress services' one-instance rule across scene loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "content/ServicesContent.h"
#include "engine/GameObject.h"
#include "items/ItemsManager.h"
#include "screens/CharacterManager.h"
#include "services/CoinManager.h"
#include "tests/TestRuntime.h"

namespace {

using ZuvedeviRarav::CoinManager;

class ItemsManagerTest : public nf::test::RuntimeTest {
protected:
    // Builds a manager that will seed 1 missile, 2 bombs and 3 lasers; the counts differ so that a
    // mix-up between two kinds would show. Running the frame that seeds them is left to the
    // caller.
    ItemsManager& create() {
        nf::GameObject& o = world().create("ItemsManager");
        // The object stays inactive while the component is added, so its hooks wait until the
        // three amounts are set; on an active object they could run with the defaults.
        o.setActive(false);
        auto& items = o.addComponent<ItemsManager>();
        items.initialMissiles = 1;
        items.initialBombs = 2;
        items.initialLasers = 3;
        o.setActive(true);
        return items;
    }
    nf::Store& store() { return runtime->store; }
};

TEST_F(ItemsManagerTest, AFreshInstallationReadsNothingUntilTheFirstFrameSeedsEachKind) {
    ItemsManager& items = create();
    EXPECT_EQ(items.Missiles(), 0);
    EXPECT_EQ(items.Bombs(), 0);
    EXPECT_EQ(items.Lasers(), 0);
    frames(1);
    EXPECT_EQ(items.Missiles(), 1);
    EXPECT_EQ(items.Bombs(), 2);
    EXPECT_EQ(items.Lasers(), 3);
    EXPECT_EQ(store().getInt(ItemsManager::PPK_BOMB), 2) << "the stock lives in the store";
}

TEST_F(ItemsManagerTest, TheDefaultsGiveOneOfEach) {
    ItemsManager& items = world().create("ItemsManager").addComponent<ItemsManager>();
    frames(1);
    EXPECT_EQ(items.Missiles(), 1);
    EXPECT_EQ(items.Bombs(), 1);
    EXPECT_EQ(items.Lasers(), 1);
}

// One starting state of the missile stock. The stored function fills the store before the manager
// exists, and warnings is how often the log may name the missile key over the whole case.
struct StockCase {
    const char* name;
    std::function<void(nf::Store&)> stored;
    int missilesAfterSeeding;
    int missilesAfterAddingTwo;
    int warnings;
};
void PrintTo(const StockCase& c, std::ostream* out) { *out << c.name; }

class ItemsManagerStock : public ItemsManagerTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(ItemsManagerStock, SeedingTouchesOnlyAbsentKindsAndAddingBuildsOnWhatIsStored) {
    const StockCase& c = GetParam();
    c.stored(store());
    // Capturing starts before the manager exists, so a warning raised while seeding is counted
    // too.
    nf::Log::Capture log;
    ItemsManager& items = create();
    frames(1);
    EXPECT_EQ(items.Missiles(), c.missilesAfterSeeding);
    EXPECT_EQ(items.Missiles(), c.missilesAfterSeeding) << "read again";
    items.AddMissile(2);
    EXPECT_EQ(items.Missiles(), c.missilesAfterAddingTwo);
    // The string case reads its bad value twice before the add, yet one warning in all is
    // expected, so the complaint must not be repeated at each read.
    EXPECT_EQ(log.count("MISSILE"), c.warnings);
    EXPECT_EQ(items.Bombs(), 2) << "the other kinds are seeded all the same";
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A key that exists is left alone whatever it holds: 5 stays 5 and becomes 7, 0 stays 0 and
// becomes 2, and the text counts as 0, so adding two gives 2. Only the absent key gets the initial
// 1, then 3. At the int32 maximum the add changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsManagerStock,
    ::testing::Values(
        StockCase{"absent_is_seeded", [](nf::Store&) {}, 1, 3, 0},
        StockCase{"a_stored_count_is_kept", [](nf::Store& s) { s.setInt(ItemsManager::PPK_MISSILE, 5); }, 5, 7, 0},
        StockCase{"a_stored_zero_is_not_reseeded", [](nf::Store& s) { s.setInt(ItemsManager::PPK_MISSILE, 0); }, 0, 2, 0},
        StockCase{"a_string_reads_as_none", [](nf::Store& s) { s.setString(ItemsManager::PPK_MISSILE, "many"); }, 0, 2, 1},
        StockCase{"a_full_stock_takes_no_more", [](nf::Store& s) { s.setInt(ItemsManager::PPK_MISSILE, kMax); }, kMax, kMax, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsManagerTest, AmountsMayBeNegativeWithoutALowerBound) {
    ItemsManager& items = create();
    frames(1);
    // The 3 seeded lasers less 5 leave -2.
    items.AddLaser(-5);
    EXPECT_EQ(items.Lasers(), -2);
    store().setInt(ItemsManager::PPK_LASER, kMin);
    items.AddLaser(-1);
    EXPECT_EQ(items.Lasers(), kMin) << "but it does not wrap round";
}

// Each load of the scene brings its own copies; only the first of the run stays, and a copy never seeds.
TEST_F(ItemsManagerTest, TheProgressServicesOfTheFirstSceneStayAndLaterCopiesRemoveThemselves) {
    world().registerScene("Gameplay", buildProgressServices);
    world().loadSceneNow("Gameplay");
    frames(1);
    ItemsManager* items = ItemsManager::Instance.get();
    CoinManager* coins = CoinManager::Instance.get();
    CharacterManager* characters = CharacterManager::Instance.get();
    ASSERT_TRUE(items && coins && characters);
    coins->AddCoins(5);
    // Removing the key makes seeding visible: a later copy that seeded would put the bombs back.
    store().deleteKey(ItemsManager::PPK_BOMB);

    for (int load = 0; load < 2; ++load) {
        world().loadScene("Gameplay");
        // loadScene switches at the end of a frame, so the first frame finishes the old scene and
        // the second gives the new copies their chance to seed.
        frames(2);
    }
    EXPECT_EQ(ItemsManager::Instance.get(), items);
    EXPECT_EQ(CoinManager::Instance.get(), coins);
    EXPECT_EQ(CharacterManager::Instance.get(), characters);
    // With the three instances above still in place, a sum of 3 leaves no room for an extra active
    // copy.
    EXPECT_EQ(world().countActive<ItemsManager>() + world().countActive<CoinManager>() +
                  world().countActive<CharacterManager>(),
              3);
    EXPECT_FALSE(store().hasKey(ItemsManager::PPK_BOMB)) << "nothing reseeded";
    EXPECT_EQ(coins->Coins(), 25) << "the balance was not read again";
    EXPECT_EQ(characters->characters.size(), 6u);
}

}  // namespace
