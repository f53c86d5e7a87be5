// The real scene "Gameplay" in a headless runtime, prepared and ready to be driven as the game drives it.
#pragma once
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "gameplay/BulletController.h"
#include "gameplay/GameManager.h"
#include "player/PlayerController.h"
#include "services/ScoreManager.h"
#include "tests/TestRuntime.h"

namespace nf::test {

class GameplayTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        registerScenes(world());
        world().loadSceneNow("Gameplay");
        frames(1);  // first-frame hooks: the game prepares itself
    }
    GameManager& game() { return *GameManager::Instance; }
    // The cannon keeps its bottom line but fires nothing, and what it fired is gone: for tests that fire or
    // score on their own.
    void silenceCannon() {
        PlayerController::Instance->gameObject().setActive(false);
        for (auto& bullet : game().listBulletControl())
            if (bullet) bullet->gameObject().setActive(false);
    }
    ZuvedeviRarav::ScoreManager& score() { return *ZuvedeviRarav::ScoreManager::Instance; }
};

}  // namespace nf::test
