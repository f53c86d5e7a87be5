#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HookFailure.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace nf {

namespace {
const Clock* g_clock = nullptr;
// Time comparisons forgive the rounding of summing 1/60 s steps, so 0.4 s is 24 frames, not 25.
constexpr double timeSlack = 1e-7;
}  // namespace

RoutineAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0}}; }
RoutineAwaiter seconds(float gameSeconds) {
    return {{RoutineWait::Kind::GameTime, (g_clock ? g_clock->gameTime : 0) + gameSeconds}};
}
RoutineAwaiter realSeconds(float seconds) {
    return {{RoutineWait::Kind::RealTime, (g_clock ? g_clock->realTime : 0) + seconds}};
}

// Room for a crowded game's routines (every bullet and effect runs one), so that play does not grow these
// lists mid-frame; more still fit, the lists grow together.
constexpr std::size_t routinesAtOnce = 1024;
constexpr std::size_t delayedCallsAtOnce = 64;

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
    slots_.reserve(routinesAtOnce);
    reserveQueues();
}

// A routine has at most one entry waiting, besides a stale one left by a stopped routine whose slot was
// taken again: twice the slots. Beyond the room reserved at first, the lists double together.
void RoutineScheduler::reserveQueues() {
    const std::size_t entries = 2 * std::max<std::size_t>(routinesAtOnce, slots_.size());
    if (queue_.capacity() >= entries) return;
    for (auto* list : {&queue_, &incoming_, &kept_}) list->reserve(2 * entries);
    for (auto* list : {&delayed_, &delayedIncoming_}) list->reserve(delayedCallsAtOnce);
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_.live(i) && slots_[i].coroutine) slots_[i].coroutine.destroy();
    if (g_clock == &clock_) g_clock = nullptr;
}

RoutineHandle Component::startRoutine(Routine routine) { return World::current().routines().start(*this, std::move(routine)); }
void Component::stopRoutine(RoutineHandle handle) { World::current().routines().stop(handle); }
void Component::stopAllRoutines() { World::current().routines().stopAllOf(*this); }
void Component::invoke(std::function<void()> callback, float delaySeconds) {
    World::current().routines().invoke(object_->handle(), std::move(callback), delaySeconds);
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    g_clock = &clock_;
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.object_ || !owner.object_->activeInHierarchy()) {
        // Like any routine of an inactive object, it would be stopped before its next step.
        Log::warn("a routine cannot start on '" + (owner.object_ ? owner.object_->name() : std::string("?")) +
                  "' because the object is inactive");
        h.destroy();
        return {};
    }
    const auto [index, generation] = slots_.acquire();
    if (index >= slots_.size() - 1) reserveQueues();
    Slot& s = slots_[index];
    s.coroutine = h;
    s.owner = &owner;
    s.stopRequested = false;
    s.prevOwned = -1;
    s.nextOwned = owner.firstRoutine_;
    if (owner.firstRoutine_ >= 0) slots_[owner.firstRoutine_].prevOwned = std::int32_t(index);
    owner.firstRoutine_ = std::int32_t(index);
    ++live_;
    RoutineHandle handle{index, generation};
    resume(index);
    return handle;
}

void RoutineScheduler::resume(std::uint32_t index) {
    slots_[index].running = true;
    Routine::Handle h = slots_[index].coroutine;
    h.resume();
    // The step may have started routines and grown the slot vector: look the slot up again.
    Slot& s = slots_[index];
    s.running = false;
    if (h.promise().error) {
        logHookFailure("a routine", s.owner->gameObject(), h.promise().error);
        release(index);
        return;
    }
    if (s.stopRequested || h.done()) {
        release(index);
        return;
    }
    s.scheduledFrame = clock_.frame;
    enqueue(index);
}

void RoutineScheduler::enqueue(std::uint32_t index) { incoming_.push_back({index, slots_.generation(index)}); }

void RoutineScheduler::unlinkFromOwner(Slot& s, std::uint32_t index) {
    if (s.prevOwned >= 0)
        slots_[s.prevOwned].nextOwned = s.nextOwned;
    else if (s.owner->firstRoutine_ == std::int32_t(index))
        s.owner->firstRoutine_ = s.nextOwned;
    if (s.nextOwned >= 0) slots_[s.nextOwned].prevOwned = s.prevOwned;
    s.prevOwned = s.nextOwned = -1;
}

void RoutineScheduler::release(std::uint32_t index) {
    Slot& s = slots_[index];
    unlinkFromOwner(s, index);
    s.coroutine.destroy();
    s.coroutine = {};
    s.owner = nullptr;
    slots_.release(index);
    --live_;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!handle || !slots_.live(handle.slot, handle.generation)) return;
    Slot& s = slots_[handle.slot];
    if (s.running)
        s.stopRequested = true;  // a coroutine cannot be destroyed while its own step is on the stack
    else
        release(handle.slot);
}

void RoutineScheduler::stopAllOf(Component& owner) {
    std::int32_t at = owner.firstRoutine_;
    while (at >= 0) {
        std::int32_t next = slots_[at].nextOwned;
        stop({std::uint32_t(at), slots_.generation(std::uint32_t(at))});
        at = next;
    }
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return handle && slots_.live(handle.slot, handle.generation) && !slots_[handle.slot].stopRequested;
}

bool RoutineScheduler::due(const Slot& s) const {
    if (clock_.frame <= s.scheduledFrame) return false;
    const RoutineWait& w = s.coroutine.promise().wait;
    if (clock_.paused() && w.kind != RoutineWait::Kind::RealTime) return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameTime: return clock_.gameTime + timeSlack >= w.until;
        case RoutineWait::Kind::RealTime: return clock_.realTime + timeSlack >= w.until;
    }
    return true;
}

void RoutineScheduler::runDue() {
    g_clock = &clock_;
    queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    kept_.clear();
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        Entry e = queue_[i];
        if (!slots_.holds(e.slot, e.generation)) continue;
        if (due(slots_[e.slot]))
            resume(e.slot);  // a routine that waits again goes to incoming_, behind everything older
        else
            kept_.push_back(e);
    }
    queue_.swap(kept_);
    runDelayedCalls();
}

void RoutineScheduler::invoke(ObjectHandle owner, std::function<void()> callback, float delaySeconds) {
    delayedIncoming_.push_back({owner, std::move(callback), clock_.gameTime + delaySeconds});
}

void RoutineScheduler::runDelayedCalls() {
    if (clock_.paused()) return;
    delayed_.insert(delayed_.end(), std::make_move_iterator(delayedIncoming_.begin()),
                    std::make_move_iterator(delayedIncoming_.end()));
    delayedIncoming_.clear();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        DelayedCall& call = delayed_[i];
        if (!call.owner) continue;
        if (clock_.gameTime + timeSlack >= call.due) {
            auto callback = std::move(call.callback);
            callback();
            continue;
        }
        if (keep != i) delayed_[keep] = std::move(call);
        ++keep;
    }
    delayed_.resize(keep);
}

}  // namespace nf
