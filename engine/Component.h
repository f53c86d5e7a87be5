// Base of every behaviour attached to a scene object, with the lifecycle hooks the runtime calls.
// Derive from Behaviour<T> (below) so that templates can clone the component and the registry knows its type.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Routine.h"
#include "engine/TypeInfo.h"

namespace nf {

class Collider;
class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    // Copies made by instantiate keep the settings of the template, never its runtime state.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True between the enable hook and the disable hook.
    bool isActiveAndEnabled() const { return enableCalled_; }

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    // Calls back after delay seconds of game time, even if the object is deactivated meanwhile.
    void invoke(std::function<void()> callback, float delaySeconds);

    template <class T>
    T* getComponent() const;

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual TypeId type() const = 0;

    // Lifecycle hooks, in the order the runtime calls them. See engine/Runtime.h for the frame.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    // While the game is paused only components that say so get their first-frame, frame and late hooks:
    // screens that must go on showing what the player changes there.
    virtual bool runsWhilePaused() const { return false; }
    // Called when a clone built ahead of its use takes the place of one made now (World::placeAsNew): what a
    // component orders or seeds by when it was made starts afresh here.
    virtual void placedAsNew() {}

private:
    friend class World;
    friend class RoutineScheduler;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool registered_ = false;
    std::int32_t firstRoutine_ = -1;
    std::int32_t listIndex_ = -1;
};

template <class T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
    TypeId type() const override { return typeId<T>(); }
};

}  // namespace nf
