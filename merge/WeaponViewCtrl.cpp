/*
 * Listens for its named event from start on and switches the target object on or off by the
 * event's text.
 */
#include "merge/WeaponViewCtrl.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void WeaponViewCtrl::start() { EventManager::RegisterEvent("WeaponViewCtrl", this); }

void WeaponViewCtrl::OnEvent(const std::string& eventName, const EventData& data) {
    const std::string* command = eventString(data);
    if (!command) {
        nf::Log::error("event '" + eventName + "' reached the weapon preview without a text as its first value");
        return;
    }
    nf::GameObject* shown = target.get();
    if (!shown) return;
    // Any other text leaves the preview as it is.
    if (*command == "Block")
        shown->setActive(true);
    else if (*command == "None")
        shown->setActive(false);
}
