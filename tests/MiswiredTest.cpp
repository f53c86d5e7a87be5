// A scene built without what its code requires is reported once, loudly, in development builds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Scenes.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "screens/CharacterScroller.h"
#include "screens/UIManager.h"
#include "screens/UpgradeController.h"
#include "services/ScoreManager.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class Miswired : public test::RuntimeTest {};

// A game played to its end first: the revive offer, the game-over panel and its notice reach what only they use.
TEST_F(Miswired, EverySceneIsBuiltWhole) {
    Log::Capture log;
    registerScenes(world());
    world().loadSceneNow("Gameplay");
    frames(2);
    GameController::instance->PlaceRandomItem();
    GameManager::Instance->PlayingGame();
    frames(120);
    GameManager::Instance->Revive();
    frames(30);
    GameManager::Instance->GameOver();
    frames(60);
    ASSERT_EQ(GameManager::Instance->GetGameState(), GameState::GameOver);
    UIManager::Instance->ShowToast("a notice");
    UIManager::Instance->SettingBtn();
    frames(30);
    for (const char* scene : {"Upgrade", "Character", "Gameplay"}) {
        SCOPED_TRACE(scene);
        world().loadSceneNow(scene);
        frames(2);
    }
    EXPECT_EQ(log.count("miswired scene"), 0);
}

// A reference the scene wired, gone: the first frame that needs it says so once, however many frames follow,
// and the screen goes on without it.
TEST_F(Miswired, AReferenceTheSceneWiredIsReportedOnceWhenGone) {
    struct Case {
        const char* scene;
        const char* line;
        std::function<void(World&)> unwire;
    };
    const Case cases[] = {
        {"Gameplay", "miswired scene: UIManager.coinsTxt",
         [](World& w) { w.destroyImmediate(UIManager::Instance->coinsTxt->gameObject()); }},
        {"Upgrade", "miswired scene: UpgradeController.coinTxt",
         [](World&) { UpgradeController::Instance->coinTxt = {}; }},
        {"Character", "miswired scene: CharacterScroller.totalCoinsTxt",
         [](World&) { CharacterScroller::Instance->totalCoinsTxt = {}; }},
    };
    registerScenes(world());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        world().loadSceneNow(c.scene);
        frames(2);
        GameManager* game = std::string_view(c.scene) == "Gameplay" ? GameManager::Instance.get() : nullptr;
        if (game) {
            GameController::instance->PlaceRandomItem();
            game->PlayingGame();
        }
        Log::Capture log;
        c.unwire(world());
        frames(300);
        EXPECT_EQ(log.count("miswired scene"), 1);
        EXPECT_EQ(log.count(c.line), 1);
        if (game) {
            EXPECT_EQ(game->GetGameState(), GameState::Playing) << "the game goes on";
        }
    }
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
