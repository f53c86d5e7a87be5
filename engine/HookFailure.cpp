#include "engine/HookFailure.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace nf {

void logHookFailure(std::string_view what, const GameObject& object, std::exception_ptr error) noexcept {
    try {
        const std::string line = std::string(what) + " of '" + object.name() + "' failed";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::error(line + ": " + e.what());
        } catch (...) {
            Log::error(line);
        }
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace nf
