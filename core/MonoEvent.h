// A hub that forwards the frame, physics, GUI and late ticks to subscribed callbacks.
// Subscribing and unsubscribing is safe from any thread: each change swaps in a new list atomically.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"

class MonoEvent : public MonoSingleton<MonoEvent> {
public:
    // A parameterless callback; two are the same callback when both function and target match.
    struct Callback {
        void (*function)(void* target) = nullptr;
        void* target = nullptr;
        bool operator==(const Callback&) const = default;
        void operator()() const { function(target); }
    };

    class CallbackList {
    public:
        CallbackList() : list_(std::make_shared<const std::vector<Callback>>()) {}
        CallbackList(const CallbackList&) : CallbackList() {}
        void add(Callback c);
        // Takes out the most recently added occurrence, if any.
        void remove(Callback c);
        void run() const;
        std::size_t size() const { return std::atomic_load(&list_)->size(); }

    private:
        // Read and replaced only through the atomic shared_ptr functions.
        std::shared_ptr<const std::vector<Callback>> list_;
    };

    CallbackList UPDATE;
    CallbackList FIXEDUPDATE;
    CallbackList ONGUI;
    CallbackList LATEUPDATE;

    void AddUpdate(Callback c) { UPDATE.add(c); }
    void RemoveUpdate(Callback c) { UPDATE.remove(c); }
    void AddFixedUpdate(Callback c) { FIXEDUPDATE.add(c); }
    void RemoveFixedUpdate(Callback c) { FIXEDUPDATE.remove(c); }
    void AddOnGUI(Callback c) { ONGUI.add(c); }
    void RemoveOnGUI(Callback c) { ONGUI.remove(c); }
    void AddLateUpdate(Callback c) { LATEUPDATE.add(c); }
    void RemoveLateUpdate(Callback c) { LATEUPDATE.remove(c); }

    void update() override { UPDATE.run(); }
    void fixedUpdate() override { FIXEDUPDATE.run(); }
    void onGUI() override { ONGUI.run(); }
    void lateUpdate() override { LATEUPDATE.run(); }
};
