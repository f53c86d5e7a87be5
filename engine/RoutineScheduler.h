// Runs the timed routines of every component in the order they were scheduled, and the delayed calls.
//
// Guarantees: a routine's first step runs inside start(); a routine is resumed at most once per frame and
// never in the frame it suspended in; while the clock is paused only routines waiting in real time resume, and
// no delayed call runs; stopping a routine that is running (it stops itself, or its object is
// deactivated from inside it) takes effect when its step returns; no allocation once the slot pool and
// queues have grown to the game's size.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/SlotTable.h"
#include "engine/Clock.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"

namespace nf {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(Component& owner);
    bool running(RoutineHandle handle) const;

    // Delayed calls outlive deactivation; only the destruction of the owner's object cancels them.
    void invoke(ObjectHandle owner, std::function<void()> callback, float delaySeconds);

    // Resumes every routine that is due, then runs every delayed call that is due.
    void runDue();

    std::size_t liveRoutines() const { return live_; }

private:
    struct Slot {
        Routine::Handle coroutine;
        Component* owner = nullptr;
        std::int32_t prevOwned = -1;
        std::int32_t nextOwned = -1;
        std::uint64_t scheduledFrame = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct DelayedCall {
        ObjectHandle owner;
        std::function<void()> callback;
        double due;
    };

    bool due(const Slot& s) const;
    void resume(std::uint32_t index);
    void release(std::uint32_t index);
    void enqueue(std::uint32_t index);
    void unlinkFromOwner(Slot& s, std::uint32_t index);
    void runDelayedCalls();
    void reserveQueues();

    const Clock& clock_;
    SlotTable<Slot> slots_;
    std::vector<Entry> queue_;     // waiting routines, oldest schedule first
    std::vector<Entry> incoming_;  // scheduled since the last pass; they join the back of the queue
    std::vector<Entry> kept_;
    std::vector<DelayedCall> delayed_;
    std::vector<DelayedCall> delayedIncoming_;
    std::size_t live_ = 0;
};

}  // namespace nf
