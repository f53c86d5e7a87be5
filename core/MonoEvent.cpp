/*
 * Published lists are never edited: add and remove copy the current one, change the copy and swap
 * it in, while run walks whichever list it loaded.
 */
#include "core/MonoEvent.h"

#include <algorithm>
#include <atomic>

void MonoEvent::CallbackList::add(Callback c) {
    auto current = std::atomic_load(&list_);
    for (;;) {
        auto next = std::make_shared<std::vector<Callback>>(*current);
        next->push_back(c);
        // On failure current receives the newer list, and the loop redoes the change on that.
        if (std::atomic_compare_exchange_weak(&list_, &current, std::shared_ptr<const std::vector<Callback>>(std::move(next))))
            return;
    }
}

void MonoEvent::CallbackList::remove(Callback c) {
    auto current = std::atomic_load(&list_);
    for (;;) {
        auto at = std::find(current->rbegin(), current->rend(), c);
        if (at == current->rend()) return;
        auto next = std::make_shared<std::vector<Callback>>(*current);
        // Turns the reverse position into an index: a match at the last of three entries has
        // distance 3, giving index 2.
        next->erase(next->begin() + (std::distance(at, current->rend()) - 1));
        if (std::atomic_compare_exchange_weak(&list_, &current, std::shared_ptr<const std::vector<Callback>>(std::move(next))))
            return;
    }
}

void MonoEvent::CallbackList::run() const {
    // A callback removed during the run may still be called once more from this snapshot.
    auto snapshot = std::atomic_load(&list_);
    for (const Callback& c : *snapshot) c();
}
