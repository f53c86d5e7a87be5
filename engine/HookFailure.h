// The one way a throwing hook, handler or routine step is dealt with: it is logged and skipped, like any other
// bad input, so that one faulty component cannot end the game. The line reads "<what> of '<object>' failed: <why>".
#pragma once
#include <exception>
#include <string_view>

namespace nf {

class GameObject;

void logHookFailure(std::string_view what, const GameObject& object, std::exception_ptr error) noexcept;

// Runs call(); whatever it throws is logged as above and goes no further. Builds no text unless it fails.
template <class F>
void runLoggingFailure(std::string_view what, const GameObject& object, F&& call) noexcept {
    try {
        call();
    } catch (...) {
        logHookFailure(what, object, std::current_exception());
    }
}

}  // namespace nf
