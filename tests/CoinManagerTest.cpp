// The coin balance: what a fresh or a damaged store gives, every change stored and announced in order,
// debts allowed, and no wrap-round at the ends of the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "services/CoinManager.h"
#include "tests/TestRuntime.h"

namespace ZuvedeviRarav {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Records each announced balance in raised. The handler captures this and the event is a static
// member, so TearDown has to take the handler off before the fixture is gone.
class CoinManagerTest : public nf::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        token_ = CoinManager::CoinsUpdated.add([this](int coins) { raised.push_back(coins); });
    }
    void TearDown() override {
        CoinManager::CoinsUpdated.remove(token_);
        RuntimeTest::TearDown();
    }
    // Started as in a game: its first-frame hook has read the stored balance.
    CoinManager& startService(std::int32_t initialCoins) {
        nf::GameObject& o = world().create("CoinManager");
        // The object is inactive while the component is added, so initialCoins is already set when
        // activation and the first frame let the service start.
        o.setActive(false);
        auto& coins = o.addComponent<CoinManager>();
        coins.initialCoins = initialCoins;
        o.setActive(true);
        frames(1);
        return coins;
    }
    nf::Store& store() { return runtime->store; }

    std::vector<int> raised;

private:
    StaticEvent<int>::Token token_ = 0;
};

// stored prepares the store before the service starts; coins is the balance expected afterwards,
// and warnings is how many log entries must name the balance.
struct StartCase {
    const char* name;
    std::function<void(nf::Store&)> stored;
    int coins;
    int warnings;
};
// GoogleTest finds PrintTo by argument lookup and shows the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class CoinManagerStart : public CoinManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CoinManagerStart, TheBalanceComesFromTheStoreOrTheInitialCoins) {
    const StartCase& c = GetParam();
    c.stored(store());
    // Noted before the start, so the later comparison catches a start that writes the initial
    // coins as well as one that deletes an unreadable entry.
    const bool storedSomething = store().hasKey(CoinManager::PPK_COINS);
    // Capturing begins before the service exists and spans both reads of the balance, so the
    // string case fails if the second read warns again.
    nf::Log::Capture log;
    CoinManager& coins = startService(20);
    EXPECT_EQ(coins.Coins(), c.coins);
    EXPECT_EQ(coins.Coins(), c.coins) << "read again";
    EXPECT_EQ(log.count("TIDEWELL_COINS"), c.warnings);
    EXPECT_EQ(store().hasKey(CoinManager::PPK_COINS), storedSomething) << "nothing written before a change";
    EXPECT_TRUE(raised.empty()) << "starting raises nothing";
}

// The presence of an int decides, not its value: a stored 0 stays 0 and -3 stays -3, while a
// string falls back to the initial 20 with one warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinManagerStart,
    ::testing::Values(StartCase{"nothing_stored", [](nf::Store&) {}, 20, 0},
                      StartCase{"a_stored_balance", [](nf::Store& s) { s.setInt(CoinManager::PPK_COINS, 7); }, 7, 0},
                      StartCase{"a_stored_zero", [](nf::Store& s) { s.setInt(CoinManager::PPK_COINS, 0); }, 0, 0},
                      StartCase{"a_stored_debt", [](nf::Store& s) { s.setInt(CoinManager::PPK_COINS, -3); }, -3, 0},
                      StartCase{"a_string", [](nf::Store& s) { s.setString(CoinManager::PPK_COINS, "lots"); }, 20, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinManagerTest, EachChangeIsStoredAndAnnouncedWithTheNewBalance) {
    store().setInt(CoinManager::PPK_COINS, 10);
    CoinManager& coins = startService(0);
    // No frame runs between this change and the check below, so a write put off to the end of the
    // frame would fail. The balance goes 10, 11, 12, 7.
    coins.AddCoins(1);
    EXPECT_EQ(store().getInt(CoinManager::PPK_COINS), 11) << "stored at once";
    coins.AddCoins(1);
    coins.RemoveCoins(5);
    EXPECT_EQ(raised, (std::vector<int>{11, 12, 7}));
    EXPECT_EQ(coins.Coins(), 7);
    EXPECT_EQ(store().getInt(CoinManager::PPK_COINS), 7);
}

struct ChangeCase {
    const char* name;
    std::int32_t start;
    std::function<void(CoinManager&)> change;
    std::int32_t after;
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class CoinManagerEdges : public CoinManagerTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CoinManagerEdges, DebtsAreKeptAndNothingWrapsRound) {
    const ChangeCase& c = GetParam();
    store().setInt(CoinManager::PPK_COINS, c.start);
    CoinManager& coins = startService(0);
    c.change(coins);
    EXPECT_EQ(coins.Coins(), c.after);
    EXPECT_EQ(store().getInt(CoinManager::PPK_COINS), c.after);
    // The braces make a vector with the single element c.after. Exactly one announcement is
    // expected even where the limit leaves the balance as it was, as when 1 is added to kMax.
    EXPECT_EQ(raised, std::vector<int>{c.after});
}

// Removing kMin from 0 would give 2147483648, one more than kMax, so the balance stops at kMax.
// The amount cannot be negated in 32 bits first, as -kMin does not fit either.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinManagerEdges,
    ::testing::Values(ChangeCase{"spending_more_than_there_is", 3, [](CoinManager& m) { m.RemoveCoins(5); }, -2},
                      ChangeCase{"a_full_balance_takes_no_more", kMax, [](CoinManager& m) { m.AddCoins(1); }, kMax},
                      ChangeCase{"the_deepest_debt_grows_no_deeper", kMin, [](CoinManager& m) { m.RemoveCoins(1); }, kMin},
                      ChangeCase{"removing_the_lowest_amount", 0, [](CoinManager& m) { m.RemoveCoins(kMin); }, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZuvedeviRarav
