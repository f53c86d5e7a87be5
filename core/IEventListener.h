// Receiver of named events from the EventManager bus.
#pragma once
#include <string>

#include "core/EventValue.h"

class IEventListener {
public:
    virtual void OnEvent(const std::string& eventName, const EventData& data) = 0;

protected:
    IEventListener() = default;
    IEventListener(const IEventListener&) = default;
    IEventListener& operator=(const IEventListener&) = default;
    // A listener that goes away takes its registrations with it, so the bus never calls freed memory.
    virtual ~IEventListener();
};
