// Weak references to scene objects and their components that can tell when the object is gone.
// Pools and routines hold these across frames instead of raw pointers.
#pragma once
#include <cstdint>

namespace nf {

class GameObject;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(ObjectId id) : id_(id) {}
    // The object, or nullptr once it has been destroyed.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const ObjectHandle&) const = default;

private:
    ObjectId id_;
};

// A component reference that turns null with its object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // defined in GameObject.h, which knows how to reach the object
    T* get() const { return object_.get() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    ObjectHandle object_;
    T* component_ = nullptr;
};

}  // namespace nf
