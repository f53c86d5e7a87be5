/*
 * Keeps scene objects and templates in a table of slots, drives the lifecycle hooks of their
 * components, and changes scenes. A new object gets a slot, attach registers its components, and
 * activate wakes and enables them, which queues each for its start; runStartsAndUpdates empties
 * that queue before the update hooks. Requests made by destroy and loadScene wait for endFrame,
 * which also frees the graveyard and closes the gaps in the component list. Hooks can call back
 * into this code at nearly every step, so flags change before a hook runs and are tested again
 * after it.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/CurrentInstance.h"
#include "engine/HookFailure.h"
#include "engine/Log.h"

namespace nf {

namespace {
// Generations are unique for the whole process, so a handle kept from an earlier World (a static
// instance, a test) can never name an object of a later one.
}  // namespace

World::World(const Clock& clock) : clock_(clock), routines_(clock) {
    CurrentInstance<World>::set(*this);
    objects_.acquire();  // index 0 is never handed out, so a zero id is always null
}

// The current instance is cleared last, so hooks and the destructors run by emptying the graveyard
// can still reach this World. Templates are left out because they run no hooks; they go with the
// slot table.
World::~World() {
    std::vector<GameObject*> live;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->isTemplate_) live.push_back(o);
    disableAll(live);
    destroyAll(live);
    graveyard_.clear();
    CurrentInstance<World>::clear(*this);
}

World& World::current() { return CurrentInstance<World>::get(); }
World* World::currentOrNull() { return CurrentInstance<World>::find(); }

// The generation tells a slot's present owner from an earlier one: a handle taken before the slot
// was released no longer matches and reads null.
GameObject* World::resolve(ObjectId id) const {
    return id.index != 0 && objects_.live(id.index, id.generation) ? objects_[id.index].get() : nullptr;
}

// Being noexcept, this ends the process if an exception gets past runLoggingFailure.
template <class F>
void guarded(Component& c, std::string_view hook, F&& call) noexcept {
    runLoggingFailure(hook, c.gameObject(), call);
}

GameObject* ObjectHandle::get() const {
    World* w = World::currentOrNull();
    return w ? w->resolve(id_) : nullptr;
}

Transform& Component::transform() const { return object_->transform(); }

// ---- creation -------------------------------------------------------------------------------------

GameObject& World::newObject(std::string name, bool isTemplate, GameObject* parent) {
    const auto slot = objects_.acquire();
    objects_[slot.index].reset(new GameObject(std::move(name)));
    GameObject& o = *objects_[slot.index];
    o.id_ = {slot.index, slot.generation};
    o.isTemplate_ = isTemplate;
    // The links are written straight into the transforms, so parentChanged is not involved and no
    // hook runs; create and the instantiate calls activate the object afterwards.
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    }
    return o;
}

GameObject& World::create(std::string name, GameObject* parent) {
    GameObject& o = newObject(std::move(name), false, parent);
    if (!parent || parent->activeInHierarchy_) activate(o);
    return o;
}

GameObject& World::createTemplate(std::string name, GameObject* parent) {
    return newObject(std::move(name), true, parent);
}

// Builds the whole copy while it is inactive, so attach registers the components but wakes none.
// Only the caller's activate runs hooks, by when all cloned siblings and children exist.
// Components are registered parent first, then child by child, an order placeAsNew repeats.
// survivesSceneLoads_ is not copied.
GameObject& World::cloneInto(const GameObject& original, Transform* parent) {
    GameObject& o = newObject(original.name_, false, parent ? &parent->gameObject() : nullptr);
    o.tag_ = original.tag_;
    o.layer_ = original.layer_;
    o.activeSelf_ = original.activeSelf_;
    o.transform_.localPosition_ = original.transform_.localPosition_;
    o.transform_.localRotation_ = original.transform_.localRotation_;
    o.transform_.localScale_ = original.transform_.localScale_;
    for (auto& c : original.components_) attach(o, c->clone());
    for (Transform* child : original.transform_.children_) cloneInto(child->gameObject(), &o.transform_);
    return o;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    GameObject& o = cloneInto(original, parent);
    if (o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_)) activate(o);
    return o;
}

GameObject& World::instantiate(const GameObject& original, Vec2 position, float rotation, Transform* parent) {
    GameObject& o = cloneInto(original, parent);
    // Placed before activation, so awake and onEnable already see the requested position and
    // rotation, not those copied from the original.
    o.transform_.setPosition(position);
    o.transform_.setRotation(rotation);
    if (o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_)) activate(o);
    return o;
}

void GameObject::attach(std::unique_ptr<Component> component) { World::current().attach(*this, std::move(component)); }

void World::attach(GameObject& o, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &o;
    o.components_.push_back(std::move(component));
    // A template's component stops here, unregistered: that is what keeps it out of type lookups
    // and frame hooks.
    if (o.isTemplate_) return;
    registerComponent(c);
    if (o.activeInHierarchy_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
        // awake may have deactivated or destroyed the object, or disabled this component, so all
        // three are tested again.
        if (o.activeInHierarchy_ && c.enabled_ && !o.destroyed_) enableComponent(c);
    }
}

void World::registerComponent(Component& c) {
    c.registered_ = true;
    c.listIndex_ = std::int32_t(components_.size());
    components_.push_back(&c);
    TypeId t = c.type();
    // Type ids index this table directly: with 3 lists present, id 7 grows it to 8, leaving the
    // ones between empty.
    if (t >= byType_.size()) byType_.resize(t + 1);
    byType_[t].push_back(&c);
}

void World::unregisterComponent(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    // The entry is nulled, not erased, because runStartedHook may be walking the list by index and
    // other components hold their own listIndex_. endFrame closes the hole. The per-type list has
    // no stored indexes and is erased at once, keeping its order.
    components_[c.listIndex_] = nullptr;
    componentsHaveHoles_ = true;
    auto& list = byType_[c.type()];
    list.erase(std::find(list.begin(), list.end(), &c));
}

// ---- activity ------------------------------------------------------------------------------------

void GameObject::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // activeSelf_ records the object's own setting even under an inactive parent; activate reads
    // it when that parent comes alive.
    activeSelf_ = active;
    if (isTemplate_) return;
    World& w = World::current();
    bool parentLive = !transform_.parent_ || transform_.parent_->owner_.activeInHierarchy_;
    if (active && parentLive) w.activate(*this);
    if (!active && activeInHierarchy_) w.deactivate(*this);
}

void GameObject::parentChanged() {
    if (!isTemplate_ && !destroyed_) World::current().applyParentChange(*this);
}

// Hooks run only when the move changes whether the object is live: going from one live parent to
// another runs none.
void World::applyParentChange(GameObject& o) {
    bool parentLive = !o.transform_.parent_ || o.transform_.parent_->owner_.activeInHierarchy_;
    bool shouldBeLive = o.activeSelf_ && parentLive;
    if (shouldBeLive && !o.activeInHierarchy_) activate(o);
    if (!shouldBeLive && o.activeInHierarchy_) deactivate(o);
}

void World::enableComponent(Component& c) {
    // Set before the hook so that a setEnabled(false) inside onEnable finds it and runs onDisable.
    // The test below then sees it cleared and queues no start.
    c.enableCalled_ = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_ && !c.startQueued_ && c.enableCalled_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::disableComponent(Component& c) {
    // Cleared first, so disabling the component again from inside onDisable does not run the hook
    // twice.
    c.enableCalled_ = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // On an unregistered component, such as a template's, only the flag changes. One not yet awake
    // has its flag read later by activate.
    if (!registered_) return;
    World& w = World::current();
    if (!enabled && enableCalled_) w.disableComponent(*this);
    if (enabled && awoken_ && object_->activeInHierarchy() && !enableCalled_) w.enableComponent(*this);
}

// Hooks may activate, deactivate or destroy things as they run; every step re-checks that the object is
// still live before going on, and components are visited by index because a hook may add more.
void World::activate(GameObject& o) {
    if (o.destroyed_ || o.activeInHierarchy_) return;
    o.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
        Component& c = *o.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(c, "awake", [&] { c.awake(); });
        }
        // A component added by an earlier hook was already woken and enabled by attach when the
        // loop reaches it; awoken_ and enableCalled_ keep its hooks from running twice.
        if (o.activeInHierarchy_ && c.enabled_ && !c.enableCalled_) enableComponent(c);
    }
    for (std::size_t i = 0; i < o.transform_.children_.size() && o.activeInHierarchy_; ++i) {
        GameObject& child = o.transform_.children_[i]->owner_;
        if (child.activeSelf_) activate(child);
    }
}

void World::deactivate(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Cleared before any hook, so a nested deactivate returns at once. Children keep their
    // activeSelf_, so activating this object again brings back the ones that were on.
    o.activeInHierarchy_ = false;
    for (auto& c : o.components_) routines_.stopAllOf(*c);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableCalled_) disableComponent(c);
    }
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) deactivate(o.transform_.children_[i]->owner_);
}

// ---- destruction ---------------------------------------------------------------------------------

void World::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    // Parents come before their children in the list.
    out.push_back(&root);
    for (Transform* child : root.transform_.children_) collectSubtree(child->owner_, out);
}

void World::disableAll(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            routines_.stopAllOf(*c);
            if (c->enableCalled_) disableComponent(*c);
        }
    }
}

// The objects leave every lookup first, then hear their destroy hooks, then free their slots so that
// handles to them read null from now on. Memory goes to the graveyard until the frame is over.
void World::destroyAll(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            routines_.stopAllOf(*c);
            // The flag is dropped without running onDisable. Callers that owe that hook run
            // disableAll first; destroyImmediate does not.
            c->enableCalled_ = false;
            if (c->startQueued_) {
                startQueue_.erase(std::find(startQueue_.begin(), startQueue_.end(), c.get()));
                c->startQueued_ = false;
            }
            unregisterComponent(*c);
        }
    }
    for (GameObject* o : objects)
        for (auto& c : o->components_)
            if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
    for (GameObject* o : objects) {
        // Only a parent that lives on has to forget the object. Inside a destroyed subtree the
        // links stay as they are.
        if (Transform* p = o->transform_.parent_; p && !p->owner_.destroyed_) {
            auto& siblings = p->children_;
            siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform_));
            o->transform_.parent_ = nullptr;
        }
        objects_.release(o->id_.index);
        graveyard_.push_back(std::move(objects_[o->id_.index]));
    }
}

void World::destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Queued as a handle, not a pointer, since the object may be ended by other means before
    // endFrame. Until then it keeps running.
    pendingDestroy_.push_back(object.handle());
}

void World::destroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    // A local list, because a hook may call this while endFrame is still walking scratch_.
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    destroyAll(subtree);
}

void World::dontDestroyOnLoad(GameObject& object) {
    // Starts from the root because buildScene tests the flag object by object: a surviving child
    // of a destroyed parent would keep a pointer to freed memory.
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->owner_;
    std::vector<GameObject*> subtree;
    collectSubtree(*root, subtree);
    for (GameObject* o : subtree) o->survivesSceneLoads_ = true;
}

void World::placeAsNew(GameObject& object) {
    placing_.clear();
    collectSubtree(object, placing_);
    for (GameObject* o : placing_)
        for (auto& owned : o->components_) {
            Component& c = *owned;
            if (c.registered_) {
                // Moves the component to the end of both lists, where registerComponent would put
                // a new one, leaving a hole at its old index.
                components_[c.listIndex_] = nullptr;
                componentsHaveHoles_ = true;
                c.listIndex_ = std::int32_t(components_.size());
                components_.push_back(&c);
                auto& sameType = byType_[c.type()];
                sameType.erase(std::find(sameType.begin(), sameType.end(), &c));
                sameType.push_back(&c);
            }
            c.placedAsNew();
        }
}

// ---- scenes --------------------------------------------------------------------------------------

void World::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

void World::loadScene(const std::string& name) {
    if (!scenes_.contains(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the game");
        return;
    }
    // Only the name is kept, so the last valid request in a frame wins.
    pendingScene_ = name;
}

void World::loadSceneNow(const std::string& name) {
    if (!scenes_.contains(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the game");
        return;
    }
    buildScene(name);
}

void World::buildScene(const std::string& name) {
    std::vector<GameObject*> leaving;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->isTemplate_ && !o->survivesSceneLoads_ && !o->destroyed_)
            leaving.push_back(o);
    // Every leaving object hears onDisable before any is destroyed, so those hooks can still reach
    // the rest of the old scene.
    disableAll(leaving);
    destroyAll(leaving);
    sceneName_ = name;
    // The lookup result is used unchecked: the name must be registered, which loadScene and
    // loadSceneNow have tested.
    scenes_.find(name)->second(*this);
}

GameObject* World::findObject(std::string_view name) const {
    // Walks in slot order, so among equal names the lowest slot wins, whichever was created first.
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->isTemplate_ && !o->destroyed_ && o->name_ == name) return o;
    return nullptr;
}

// ---- frame phases --------------------------------------------------------------------------------

template <class Hook>
void World::runStartedHook(const char* name, Hook hook) {
    // Read once, so a hook that pauses the clock does not cut this phase short for the components
    // after it.
    const bool paused = clock_.paused();
    // The size is read again each round because hooks may add components. Those are reached too,
    // but skipped until started_ is set.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enableCalled_ && (!paused || c->runsWhilePaused())) guarded(*c, name, [&] { hook(*c); });
    }
}

void World::runFixedUpdates() {
    runStartedHook("fixedUpdate", [](Component& c) { c.fixedUpdate(); });
}

void World::runStartsAndUpdates() {
    // Components enabled from now on wait for the next frame's first-frame pass.
    startsNow_.swap(startQueue_);
    for (Component* c : startsNow_) {
        // startQueued_ stays set for a component put back, so enabling it again during the pause
        // does not queue it twice.
        if (clock_.paused() && c->registered_ && !c->runsWhilePaused()) {
            startQueue_.push_back(c);  // starts with the first frame after the pause
            continue;
        }
        // Cleared even if the start is then skipped: a component disabled while waiting leaves the
        // queue, and its next enable queues it again.
        c->startQueued_ = false;
        if (c->registered_ && c->enableCalled_ && !c->started_) {
            // Set before the hook, so start runs once even if it fails, and enabling the component
            // again from within it queues nothing.
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
    startsNow_.clear();
    runStartedHook("update", [](Component& c) { c.update(); });
}

void World::runLateUpdates() {
    runStartedHook("lateUpdate", [](Component& c) { c.lateUpdate(); });
}

void World::runGUI() {
    runStartedHook("onGUI", [](Component& c) { c.onGUI(); });
}

void World::endFrame() {
    // Walked by index because hooks may queue more, which end in this same pass. If a parent and
    // then its child were queued, the parent takes both and the child's handle reads null.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* o = pendingDestroy_[i].get();
        if (!o) continue;
        scratch_.clear();
        collectSubtree(*o, scratch_);
        disableAll(scratch_);
        destroyAll(scratch_);
    }
    pendingDestroy_.clear();
    if (!pendingScene_.empty()) {
        // Moved to a local first: the scene builder may call loadScene, which writes pendingScene_
        // while the name is still in use.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        buildScene(name);
    }
    graveyard_.clear();
    // Closes the gaps now that the frame's hooks are over, keeping the order. With index 1 of
    // three empty, the component at 2 moves to 1 and its listIndex_ follows.
    if (componentsHaveHoles_) {
        std::size_t n = 0;
        for (Component* c : components_)
            if (c) {
                c->listIndex_ = std::int32_t(n);
                components_[n++] = c;
            }
        components_.resize(n);
        componentsHaveHoles_ = false;
    }
}

void World::quit() {
    if (quitting_) return;
    // Set before the hooks, so a quit called from one of them returns at once. Disabled components
    // are told as well, provided they were ever awake.
    quitting_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awoken_)
            guarded(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
}

}  // namespace nf
