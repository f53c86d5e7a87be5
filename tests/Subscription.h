// A handler on a static event for as long as the guard lives. Handlers that hold a test's locals are removed on
// every path out of the test, an ASSERT's early return included, so a failing test never leaves the next one
// a handler pointing into a finished stack.
#pragma once
#include <utility>

#include "core/StaticEvent.h"

namespace nf::test {

template <class Arg>
class Subscription {
public:
    template <class Handler>
    Subscription(StaticEvent<Arg>& event, Handler&& handler)
        : event_(event), token_(event.add(std::forward<Handler>(handler))) {}
    ~Subscription() { end(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Stops listening before the guard goes, for tests that check what was heard up to a point.
    void end() {
        if (token_) event_.remove(token_);
        token_ = 0;
    }

private:
    StaticEvent<Arg>& event_;
    typename StaticEvent<Arg>::Token token_;
};

}  // namespace nf::test
