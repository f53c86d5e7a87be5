// A callback kept inside its own fixed storage, never on the heap: the ad network's answers are posted in the
// middle of play, where nothing may allocate.
//
// - Holds any callable of up to `capacity` bytes; a bigger one does not compile.
// - Move-only; a moved-from or empty callback must not be called.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace nf::ad {

class InlineCallback {
public:
    // Room for the largest the network posts: an answer to a load, which carries the ad's slot.
    static constexpr std::size_t capacity = 320;

    InlineCallback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineCallback> && std::is_invocable_v<F&>>>
    InlineCallback(F&& f) {  // NOLINT: converts like std::function
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= capacity && alignof(Stored) <= alignof(std::max_align_t),
                      "the callback's captures do not fit its inline storage");
        ::new (storage_) Stored(std::forward<F>(f));
        ops_ = &opsFor<Stored>;
    }
    InlineCallback(InlineCallback&& other) noexcept { take(other); }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        if (this != &other) reset(), take(other);
        return *this;
    }
    ~InlineCallback() { reset(); }

    void operator()() const { ops_->call(storage_); }
    explicit operator bool() const { return ops_ != nullptr; }

private:
    struct Ops {
        void (*call)(void*);
        void (*moveTo)(void* from, void* to);
        void (*destroy)(void*);
    };
    template <class Stored>
    static constexpr Ops opsFor{
        [](void* s) { (*static_cast<Stored*>(s))(); },
        [](void* from, void* to) { ::new (to) Stored(std::move(*static_cast<Stored*>(from))); },
        [](void* s) { static_cast<Stored*>(s)->~Stored(); },
    };

    void take(InlineCallback& other) {
        if (!other.ops_) return;
        other.ops_->moveTo(other.storage_, storage_);
        ops_ = other.ops_;
        other.reset();
    }
    void reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char storage_[capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace nf::ad
