// A scene object: name, tag, layer, active flag, transform and components. Created and owned by the World.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Transform.h"

namespace nf {

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own flag only: it can be true under an inactive parent, while
    // activeInHierarchy() is false.
    bool activeSelf() const { return activeSelf_; }
    // It and all its parents are active (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // On a live active object the new component's creation and enable hooks run at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move empties owned; the component stays where it is on the heap, so the
        // reference remains good.
        T& c = *owned;
        attach(std::move(owned));
        return c;
    }

    // Tries the components in list order and returns the first that is a T or derives from it, so
    // asking for a base type or interface works too.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Depth first: this object, then each child's whole subtree in order, stopping at the first
    // match.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree. Templates are never active in the hierarchy,
        // so without the exemption a search on one would find nothing.
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, so a caller reusing a vector must empty it first. Visits
    // objects in the same order as getComponentInChildren, but takes every match on each one.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ObjectHandle handle() const { return ObjectHandle(id_); }
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyed_; }
    bool survivesSceneLoads() const { return survivesSceneLoads_; }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    void attach(std::unique_ptr<Component> component);
    void parentChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: a new object counts as inactive until this is
    // set.
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool survivesSceneLoads_ = false;
    ObjectId id_;
    // Declared before components_, so on destruction the components go first, while the transform,
    // name and id still exist.
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete GameObject. object_ is not checked, so the component
// must already have its owner.
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

// A null component is not asked for its object and gets a default handle instead.
template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? component->gameObject().handle() : ObjectHandle()), component_(component) {}

}  // namespace nf
