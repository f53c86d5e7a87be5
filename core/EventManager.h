// The process-wide bus of named events through which screens, the merge board, the cannon and the ad
// trigger reach each other. Listeners are called synchronously, in the order they registered.
//
// A listener on a destroyed scene object is never called: the bus skips it and drops it from the list.
// A registration or removal under the name being fired, made from inside a listener, ends that dispatch
// with std::logic_error once the listener returns; an error thrown by a listener ends it too.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventListener.h"
#include "core/Singleton.h"
#include "engine/ObjectHandle.h"

class EventManager : public Singleton<EventManager> {
public:
    static void Init();
    static void RegisterEvent(const std::string& eventName, IEventListener* listener);
    static void RemoveEvent(const std::string& eventName, IEventListener* listener);
    static void FireEvent(const std::string& eventName, const EventData& data);

    // Drops every registration of a listener that is going away.
    static void Forget(IEventListener* listener);

private:
    friend class Singleton<EventManager>;
    EventManager() = default;

    struct Registration {
        IEventListener* listener;
        // Set when the listener is a component: lets the bus tell that its object was destroyed.
        std::optional<nf::ObjectHandle> object;
    };
    struct Listeners {
        std::vector<Registration> list;
        bool firing = false;
        bool changedWhileFiring = false;
    };

    static std::map<std::string, Listeners>& requireMap(const char* operation);
    static void noteChange(Listeners& entry);

    std::optional<std::map<std::string, Listeners>> listeners;
};
