/*
 * Gathers a snapshot of the running game into one JSON object, which ScriptPlayer::runInstant
 * writes to a file between frames. Clock and world values come from the runtime, the rest from
 * manager singletons and the describe functions. A manager whose Instance is null leaves its keys
 * out, so a reader must treat a missing key as "no such manager now", not as zero.
 */
#include "app/StateDump.h"

#include "ads/AdsDump.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "gameplay/GameManager.h"
#include "items/ItemController.h"
#include "items/ItemsManager.h"
#include "merge/BoardDump.h"
#include "merge/Config.h"
#include "player/PlayerDump.h"
#include "screens/MainScreenDump.h"
#include "screens/ScreensDump.h"
#include "services/CoinManager.h"
#include "services/ScoreManager.h"

namespace nf {

nlohmann::json dumpState(Runtime& runtime) {
    nlohmann::json j;
    j["frame"] = runtime.clock.frame;
    j["time"] = runtime.clock.gameTime;
    j["scene"] = runtime.world.sceneName();
    j["paused"] = runtime.clock.paused();
    if (GameManager* game = GameManager::Instance.get()) {
        j["gameState"] = gameStateName(game->GetGameState());
        j["fallingSpeed"] = game->currentBallFallingSpeed;
        // Made an array up front, so that a game without weapons dumps [] instead of lacking the
        // key. Null prefabs are skipped, so positions can shift: A, null, B dumps as ["A","B"].
        j["weapons"] = nlohmann::json::array();
        for (const GameObject* weapon : game->BulletPrefabs())
            if (weapon) j["weapons"].push_back(weapon->name());
    }
    if (auto* score = ZuvedeviRarav::ScoreManager::Instance.get()) {
        j["score"] = score->Score;
        j["bestScore"] = score->BestScore;
    }
    j["activeBalls"] = runtime.world.countActive<BallController>();
    std::vector<BallController*> balls;
    runtime.world.findAll(balls);
    j["balls"] = nlohmann::json::array();
    for (const BallController* ball : balls) {
        const Vec2 at = ball->transform().position();
        // Written as the transform holds it, without the vertical flip that pictureToScreen in
        // ScriptPlayer.cpp gives script coordinates.
        j["balls"].push_back({{"x", at.x}, {"y", at.y}});
    }
    j["activeBullets"] = runtime.world.countActive<BulletController>();
    j["activeItems"] = runtime.world.countActive<ItemController>();
    if (auto* coins = ZuvedeviRarav::CoinManager::Instance.get()) j["coins"] = coins->Coins();
    if (ItemsManager* items = ItemsManager::Instance.get()) {
        j["missiles"] = items->Missiles();
        j["bombs"] = items->Bombs();
        j["lasers"] = items->Lasers();
    }
    describePlayer(j);
    describeScreens(j);
    describeMainScreen(j);
    j["board"] = describeBoard();
    j["clickGetWeaponCount"] = Config::CLICK_GET_WEAPON_COUNT();
    j["ads"] = describeAds();
    return j;
}

}  // namespace nf
