/*
 * Adds keys for the upgrade screen and for the character screen to the caller's JSON, each set
 * only if that screen's instance is alive. Buttons pass through two helpers that turn a dead
 * reference into false.
 */
#include "screens/ScreensDump.h"

#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "services/DataController.h"
#include "screens/CharacterInfo.h"
#include "screens/CharacterManager.h"
#include "screens/CharacterScroller.h"
#include "screens/UpgradeController.h"

namespace {

bool usable(const nf::Ref<nf::UiButton>& button) {
    const nf::UiButton* b = button.get();
    return b && b->usable();
}

nlohmann::json buttonState(const nf::Ref<nf::UiButton>& button) {
    const nf::UiButton* b = button.get();
    // Being shown depends on the parents too, so a button under a hidden panel gives false even if
    // its own flag is on.
    return {{"shown", b && b->gameObject().activeInHierarchy()}, {"usable", usable(button)}};
}

}  // namespace

void describeScreens(nlohmann::json& state) {
    if (const UpgradeController* upgrade = UpgradeController::Instance.get()) {
        // Levels are read from DataController, but prices are the screen's own fields, which hold
        // the base until its start has raised them.
        state["upgrade"] = {{"ssLevel", DataController::Get_SS_Level()}, {"bpLevel", DataController::Get_BP_Level()},
                            {"ssPrice", upgrade->SSUpgradePrice},         {"bpPrice", upgrade->BPUpgradePrice},
                            {"ssUsable", usable(upgrade->SS_UpgradeBtn)}, {"bpUsable", usable(upgrade->BP_UpgradeBtn)}};
    }
    if (const CharacterScroller* scroller = CharacterScroller::Instance.get()) {
        nlohmann::json list = nlohmann::json::array();
        // Copies whose info is gone are left out, so positions in this list can differ from the
        // scroller's.
        for (const CharacterScroller::DisplayCopy& copy : scroller->ListCharacter())
            if (const CharacterInfo* info = copy.info.get())
                list.push_back({{"name", info->characterName},
                                {"unlocked", info->IsUnlocked()},
                                {"price", info->isFree ? 0 : info->characterPrice}});
        const CharacterManager* manager = CharacterManager::Instance.get();
        // Without a manager selectedIndex reads 0, so 0 alone does not prove a choice.
        state["characters"] = {{"current", scroller->CurrentCharacter()},
                               {"selectedIndex", manager ? manager->SelectedIndex() : 0},
                               {"list", list}};
        state["unlockButton"] = buttonState(scroller->unlockButton);
        state["selectButon"] = buttonState(scroller->selectButon);
    }
}
