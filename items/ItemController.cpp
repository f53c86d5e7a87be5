#include "items/ItemController.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "gameplay/GameManager.h"
#include "player/PlayerController.h"

void ItemController::MoveDown() {
    stopFalling = false;
    if (!spRender) spRender = getComponent<nf::SpriteRenderer>();
    startRoutine(Falling());
}

nf::Routine ItemController::Falling() {
    for (bool first = true;; first = false) {
        if (!first) {
            GameManager* game = GameManager::Instance.get();
            if (game && game->GetGameState() == GameState::Revive) {
                gameObject().setActive(false);
                co_return;
            }
            float h = spRender ? spRender->bounds().height : 0;
            PlayerController* player = PlayerController::Instance.get();
            if (player && transform().position().y + h < player->limitBottom) {
                gameObject().setActive(false);
                co_return;
            }
        }
        if (!gameObject().activeSelf() || stopFalling) co_return;
        transform().translate({0, -fallingSpeed * nf::Time::deltaTime()});
        co_await nf::nextFrame();
    }
}
