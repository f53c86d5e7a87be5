/*
 * Adds the cannon's state and the selected character to the caller's JSON; when either source is
 * absent, its keys are left out.
 */
#include "player/PlayerDump.h"

#include "engine/GameObject.h"
#include "player/PlayerController.h"
#include "player/Wardrobe.h"

void describePlayer(nlohmann::json& state) {
    if (PlayerController* player = PlayerController::Instance.get()) {
        const nf::Vec2 at = player->transform().position();
        state["playerState"] = playerStateName(player->GetPlayerState());
        state["player"] = {{"x", at.x}, {"y", at.y}};
        state["gunCount"] = player->GetGunCount();
    }
    // The index as stored, which may name no character.
    if (const Wardrobe* characters = Published<Wardrobe>::get()) state["selectedCharacter"] = characters->SelectedIndex();
}
