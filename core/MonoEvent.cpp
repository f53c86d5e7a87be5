#include "core/MonoEvent.h"

#include <algorithm>

void MonoEvent::CallbackList::add(Callback c) {
    auto current = list_.load();
    for (;;) {
        auto next = std::make_shared<std::vector<Callback>>(*current);
        next->push_back(c);
        if (list_.compare_exchange_weak(current, std::move(next))) return;
    }
}

void MonoEvent::CallbackList::remove(Callback c) {
    auto current = list_.load();
    for (;;) {
        auto at = std::find(current->rbegin(), current->rend(), c);
        if (at == current->rend()) return;
        auto next = std::make_shared<std::vector<Callback>>(*current);
        next->erase(next->begin() + (std::distance(at, current->rend()) - 1));
        if (list_.compare_exchange_weak(current, std::move(next))) return;
    }
}

void MonoEvent::CallbackList::run() const {
    auto snapshot = list_.load();
    for (const Callback& c : *snapshot) c();
}
