// The main screen as the client of the rewarded videos it asks for: the revive offer's and the coins'.
#include "core/Miswired.h"
#include "gameplay/GameManager.h"
#include "screens/UIManager.h"

nf::ObjectHandle UIManager::RewardedVideoClientObject() const { return gameObject().handle(); }

bool UIManager::IsReviving() const {
    GameManager* game = requiredInstance(GameManager::Instance);
    return game && game->GetGameState() == GameState::Revive;
}

void UIManager::ContinueGame() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->SetContinueGame();
}

void UIManager::EndGame() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->GameOver();
}

// Counted in on the coin pop-up, and kept pending until then, so that none is lost on the way.
void UIManager::RewardCoins(float delay, int coins) { StartReward(delay, coins); }
