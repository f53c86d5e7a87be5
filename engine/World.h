// The object model: every scene object and template, the per-type registry, scenes and their loading,
// and the dispatch of lifecycle hooks.
//
// Lifetimes (relied on everywhere else):
// - Creation and enable hooks run when an object becomes active in its hierarchy for the first time
//   (at once for an active object created or instantiated into the scene); an inactive one waits.
// - The first-frame hook runs once, in the frame after the component was first enabled, before its
//   first frame hook, and only while it is active and enabled.
// - Deactivating an object runs the disable hooks of its subtree and stops their routines; disabling
//   one component runs only its disable hook and leaves its routines running.
// - destroy() takes effect at the end of the frame (disable, then destroy hooks); destroyImmediate()
//   ends the object at once and runs only its destroy hooks. Either way handles turn null immediately
//   for destroyImmediate and at the end of the frame for destroy; memory is reclaimed after the frame.
// - Loading a scene happens at the end of the frame: every object of the old scene that does not survive
//   scene loads is disabled, then destroyed; the new scene's builder runs; its first-frame hooks run next frame.
// - Templates live outside every scene: they never run a hook and never appear in lookups.
// - While the clock is paused, physics hooks never run, and first-frame, frame and late hooks run only for
//   components that run while paused; the others start and tick again from the first frame after the pause.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/SlotTable.h"

namespace nf {

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    explicit World(const Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running game; set while a World exists.
    static World& current();
    static World* currentOrNull();

    // A new active object in the current scene (under parent when given).
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A new template object: part of no scene, never live.
    GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
    // Clones a template (or a live object) and its children into the current scene.
    GameObject& instantiate(const GameObject& original, Vec2 position, float rotation = 0,
                            Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);

    void destroy(GameObject& object);
    void destroyImmediate(GameObject& object);
    // Moves the object's root into the set of objects that outlive scene loads.
    void dontDestroyOnLoad(GameObject& object);
    // For a clone built ahead of its use (a pool filled with the scene): from now on it and its children come
    // in the frame hooks, the type lookups and the trigger contacts exactly where a clone instantiated now
    // would, so that when a pool was filled makes no difference to how the game plays.
    void placeAsNew(GameObject& object);

    void registerScene(std::string name, SceneBuilder builder);
    // Loads at the end of the current frame; an unknown name logs and keeps the current scene.
    void loadScene(const std::string& name);
    // Builds a scene at once; used to start the game and by tests.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // First active-and-enabled component of exactly type T, in creation order.
    template <class T>
    T* findFirst() const {
        const auto id = typeId<T>();
        if (id >= byType_.size()) return nullptr;
        for (Component* c : byType_[id])
            if (c->isActiveAndEnabled()) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    void findAll(std::vector<T*>& out) const {
        const auto id = typeId<T>();
        if (id >= byType_.size()) return;
        for (Component* c : byType_[id])
            if (c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
    }
    // Every live component of exactly type T, shown or not (pooled clones waiting their turn), in creation order.
    template <class T>
    void findAllLive(std::vector<T*>& out) const {
        const auto id = typeId<T>();
        if (id >= byType_.size()) return;
        for (Component* c : byType_[id]) out.push_back(static_cast<T*>(c));
    }
    template <class T>
    int countActive() const {
        const auto id = typeId<T>();
        int n = 0;
        if (id < byType_.size())
            for (Component* c : byType_[id]) n += c->isActiveAndEnabled();
        return n;
    }
    // First live object with this name, active or not; a slow walk meant for scripts and tests.
    GameObject* findObject(std::string_view name) const;

    GameObject* resolve(ObjectId id) const;
    RoutineScheduler& routines() { return routines_; }

    // Hook phases of the frame, called by the runtime in its order.
    void runFixedUpdates();
    void runStartsAndUpdates();
    void runLateUpdates();
    void runGUI();
    void endFrame();
    void quit();
    bool quitting() const { return quitting_; }

private:
    friend class GameObject;
    friend class Component;
    GameObject& newObject(std::string name, bool isTemplate, GameObject* parent);
    GameObject& cloneInto(const GameObject& original, Transform* parent);
    void attach(GameObject& object, std::unique_ptr<Component> component);
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void activate(GameObject& object);
    void deactivate(GameObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void applyParentChange(GameObject& object);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    void disableAll(const std::vector<GameObject*>& objects);
    void destroyAll(const std::vector<GameObject*>& objects);
    void buildScene(const std::string& name);
    template <class Hook>
    void runStartedHook(const char* name, Hook hook);

    const Clock& clock_;
    RoutineScheduler routines_;
    SlotTable<std::unique_ptr<GameObject>> objects_{SlotTable<std::unique_ptr<GameObject>>::Generations::ProcessWide};
    std::vector<Component*> components_;  // live components in creation order; null where one was destroyed
    bool componentsHaveHoles_ = false;
    std::vector<std::vector<Component*>> byType_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startsNow_;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<GameObject*> scratch_;
    std::vector<GameObject*> placing_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    bool quitting_ = false;
};

}  // namespace nf
