/*
 * Keeps a list of listeners per event name and calls them in turn when that name is fired. Init
 * has to come before registering, removing or firing. Changes to a list pass through noteChange,
 * which marks it if a dispatch is running, and FireEvent checks that mark after each listener
 * returns.
 */
#include "core/EventManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/GameObject.h"

IEventListener::~IEventListener() { EventManager::Forget(this); }

std::map<std::string, EventManager::Listeners>& EventManager::requireMap(const char* operation) {
    auto& map = Instance()->listeners;
    if (!map) throw std::logic_error(std::string("EventManager.") + operation + " called before EventManager.Init");
    return *map;
}

void EventManager::noteChange(Listeners& entry) {
    if (entry.firing) entry.changedWhileFiring = true;
}

// A repeated call keeps the existing registrations.
void EventManager::Init() {
    auto& map = Instance()->listeners;
    if (!map) map.emplace();
}

// Registering the same listener twice under a name stores two entries, so it is called twice per
// fire.
void EventManager::RegisterEvent(const std::string& eventName, IEventListener* listener) {
    Registration r{listener, std::nullopt};
    if (auto* component = dynamic_cast<nf::Component*>(listener)) r.object = component->gameObject().handle();
    Listeners& entry = requireMap("RegisterEvent")[eventName];
    entry.list.push_back(r);
    noteChange(entry);
}

// Takes out only the earliest matching entry; an unknown name or listener is ignored and does not
// count as a change.
void EventManager::RemoveEvent(const std::string& eventName, IEventListener* listener) {
    auto& map = requireMap("RemoveEvent");
    auto it = map.find(eventName);
    if (it == map.end()) return;
    auto& list = it->second.list;
    auto at = std::find_if(list.begin(), list.end(), [&](const Registration& r) { return r.listener == listener; });
    if (at == list.end()) return;
    list.erase(at);
    noteChange(it->second);
}

void EventManager::FireEvent(const std::string& eventName, const EventData& data) {
    auto& map = requireMap("FireEvent");
    auto it = map.find(eventName);
    if (it == map.end()) return;
    Listeners& entry = it->second;
    // Nested fires of the same name from inside a listener are allowed; only changes to the list are not.
    bool outermost = !entry.firing;
    entry.firing = true;
    // Runs on a throw as well, so the name can be fired again. Nested fires leave the flags and
    // dead entries to the outermost one, whose loop still indexes the list.
    struct EndDispatch {
        Listeners& entry;
        bool outermost;
        ~EndDispatch() {
            if (!outermost) return;
            entry.firing = false;
            entry.changedWhileFiring = false;
            std::erase_if(entry.list, [](const Registration& r) { return r.object && !*r.object; });
        }
    } end{entry, outermost};
    for (std::size_t i = 0; i < entry.list.size(); ++i) {
        // Copied, because the listener may register another and make the vector reallocate.
        Registration r = entry.list[i];
        if (r.object && !*r.object) continue;
        r.listener->OnEvent(eventName, data);
        if (entry.changedWhileFiring)
            throw std::logic_error("the listeners of '" + eventName + "' changed while it was being fired");
    }
}

// Does nothing before Init instead of throwing, since it is called from a destructor.
void EventManager::Forget(IEventListener* listener) {
    auto& map = Instance()->listeners;
    if (!map) return;
    for (auto& [name, entry] : *map) {
        auto removed = std::erase_if(entry.list, [&](const Registration& r) { return r.listener == listener; });
        if (removed) noteChange(entry);
    }
}
