// A scene built without what its code requires is reported once, loudly, in development builds.
#include "content/Scenes.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "gameplay/GameManager.h"
#include "services/ScoreManager.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class Miswired : public test::RuntimeTest {};

TEST_F(Miswired, EverySceneIsBuiltWhole) {
    Log::Capture log;
    registerScenes(world());
    for (const char* scene : {"Gameplay", "Upgrade", "Character", "Gameplay"}) {
        SCOPED_TRACE(scene);
        world().loadSceneNow(scene);
        frames(2);
    }
    EXPECT_EQ(log.count("miswired scene"), 0);
}

// A service the game scene's code relies on, gone: the first use says so, once, and the game goes on without it.
TEST_F(Miswired, AMissingServiceIsReportedOnceByWhatReliesOnIt) {
    registerScenes(world());
    world().loadSceneNow("Gameplay");
    frames(2);
    world().destroyImmediate(ZuvedeviRarav::ScoreManager::Instance->gameObject());
    Log::Capture log;
    GameManager::Instance->PlayingGame();
    frames(120);
    EXPECT_EQ(log.count("miswired scene"), 1);
    EXPECT_EQ(log.count("miswired scene: no ScoreManager"), 1);
    EXPECT_EQ(GameManager::Instance->GetGameState(), GameState::Playing);
}

TEST_F(Miswired, AGameManagerWithoutTemplatesIsReportedOnceAndPreparesWithoutThem) {
    world().create("Main Camera").addComponent<Camera>();
    Log::Capture log;
    GameManager& game = world().create("GameManager").addComponent<GameManager>();
    frames(1);
    ASSERT_EQ(game.GetGameState(), GameState::Prepare);
    game.PrepareGame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"miswired scene: no ScoreManager",
                                                   "miswired scene: a boost-up weapon template of the GameManager"}))
        << "alone, it has no score service either; three templates missing, twice over: one line";
    EXPECT_FALSE(game.missileControl);
}

TEST_F(Miswired, OtherBuildsStaySilent) {
    Log::setDevelopmentBuild(false);
    Log::Capture log;
    EXPECT_EQ(required(static_cast<int*>(nullptr), "nothing here"), nullptr);
    Log::setDevelopmentBuild(true);
    EXPECT_TRUE(log.lines.empty());
    int present = 1;
    EXPECT_EQ(required(&present, "something"), &present);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace nf
