// State kept across scene loads lives on one surviving object and starts fresh with every runtime.
#include "core/Session.h"
#include "gameplay/GameManager.h"
#include "merge/Config.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class SessionTest : public test::RuntimeTest {};

TEST_F(SessionTest, StateSurvivesSceneLoadsOnOneObject) {
    world().registerScene("Empty", [](World&) {});
    // The accessor returns a reference, so the assignment writes into the shared state itself.
    GameManager::isRestart() = true;
    Config::CLICK_GET_WEAPON_COUNT() = 4;
    // The scene builds nothing, so a Session found after two loads must have survived both.
    world().loadSceneNow("Empty");
    world().loadSceneNow("Empty");
    EXPECT_TRUE(GameManager::isRestart());
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), 4);
    std::vector<Session*> sessions;
    world().findAll(sessions);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]->gameObject().name(), "Session");
}

TEST_F(SessionTest, ANewRuntimeStartsWithFreshState) {
    GameManager::isRestart() = true;
    Config::CLICK_GET_WEAPON_COUNT() = 9;
    // Ends the runtime and starts another within one test; the framework's own TearDown then ends
    // the second. Values of true and 9 must return to false and 0.
    TearDown();
    SetUp();
    EXPECT_FALSE(GameManager::isRestart());
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), 0);
}

}  // namespace
}  // namespace nf
