// Timed routines: C++20 coroutines owned by a component, resumed by the runtime after a frame or a wait.
//
// Write one as a member returning `nf::Routine` and start it with `startRoutine(...)`; its first step runs
// at once, up to the first `co_await nextFrame()`, `co_await seconds(t)` or `co_await realSeconds(t)`.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/RecyclingAllocator.h"

namespace nf {

struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, GameTime, RealTime };
    Kind kind = Kind::NextFrame;
    double until = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return RecyclingAllocator::allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RecyclingAllocator::release(p, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler, which destroys it from then on.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Awaitables. The wait is measured from the moment of the co_await; every wait lasts at least one frame.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

RoutineAwaiter nextFrame();
RoutineAwaiter seconds(float gameSeconds);
RoutineAwaiter realSeconds(float realSeconds);

// Names a started routine so that it can be stopped; stale handles are harmless.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

}  // namespace nf
