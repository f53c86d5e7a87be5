// The live instance of an engine service, for code that reaches it without a reference (World::current()).
// - An instance becomes current when it says so (in its constructor); the newest one made is current.
// - It stops being current as it goes (in its destructor), unless a newer one took over meanwhile.
// - One slot per type for the whole process; each runtime (each test) makes its own instances.
#pragma once

namespace nf {

template <class T>
class CurrentInstance {
public:
    static void set(T& instance) { current_ = &instance; }
    static void clear(const T& leaving) {
        if (current_ == &leaving) current_ = nullptr;
    }
    // Only while there is one.
    static T& get() { return *current_; }
    static T* find() { return current_; }

private:
    static inline T* current_ = nullptr;
};

}  // namespace nf
