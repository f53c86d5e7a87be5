// A static event with one argument, raised synchronously to its handlers in the order they subscribed.
// Subscribers keep the token and unsubscribe with it (components do so in their disable hooks).
#pragma once
#include <functional>
#include <utility>
#include <deque>

template <class Arg>
class StaticEvent {
public:
    using Handler = std::function<void(Arg)>;
    using Token = int;

    Token add(Handler handler) {
        handlers_.push_back({next_, std::move(handler)});
        return next_++;
    }
    void remove(Token token) {
        for (auto& e : handlers_)
            if (e.token == token) e.token = 0;  // taken out after any raise in progress
        if (raising_ == 0) compact();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : handlers_) n += e.token != 0;
        return n;
    }

    // Raised without copying: handlers added meanwhile hear the next raise, handlers removed meanwhile
    // are not called again. Hit-by-hit events (the score) must not allocate.
    // A handler that throws ends the raise; the error reaches the raiser and the event stays usable.
    void raise(Arg value) {
        Raising guard{*this};
        std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (handlers_[i].token != 0) handlers_[i].handler(value);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    struct Raising {
        StaticEvent& event;
        explicit Raising(StaticEvent& e) : event(e) { ++event.raising_; }
        ~Raising() {
            if (--event.raising_ == 0) event.compact();
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };
    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }
    std::deque<Entry> handlers_;  // a deque: adding from inside a handler never moves the one running
    Token next_ = 1;
    int raising_ = 0;
};
