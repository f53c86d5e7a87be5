// A scene built without what its code requires is reported once, loudly, in development builds.
#include "content/Scenes.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "gameplay/GameManager.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class Miswired : public test::RuntimeTest {};

TEST_F(Miswired, TheGameSceneIsBuiltWhole) {
    Log::Capture log;
    registerScenes(world());
    world().loadSceneNow("Gameplay");
    frames(2);
    EXPECT_EQ(log.count("miswired scene"), 0);
}

TEST_F(Miswired, AGameManagerWithoutTemplatesIsReportedOnceAndPreparesWithoutThem) {
    world().create("Main Camera").addComponent<Camera>();
    Log::Capture log;
    GameManager& game = world().create("GameManager").addComponent<GameManager>();
    frames(1);
    ASSERT_EQ(game.GetGameState(), GameState::Prepare);
    // The first frame already went through preparing, so this second pass meets the same missing
    // templates again. Comparing the whole list of lines proves both that repeats are swallowed
    // and that no other complaint slipped in.
    game.PrepareGame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"miswired scene: a boost-up weapon template of the GameManager"}))
        << "three templates missing, twice over: one line";
    EXPECT_FALSE(game.missileControl);
}

TEST_F(Miswired, OtherBuildsStaySilent) {
    Log::setDevelopmentBuild(false);
    Log::Capture log;
    EXPECT_EQ(required(static_cast<int*>(nullptr), "nothing here"), nullptr);
    // The flag is set globally and would outlast this test, so it goes back on before the checks.
    // From here on a development build is under test, where a pointer that is present comes back
    // unchanged and unreported.
    Log::setDevelopmentBuild(true);
    EXPECT_TRUE(log.lines.empty());
    int present = 1;
    EXPECT_EQ(required(&present, "something"), &present);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace nf
