#include "core/Miswired.h"

#include <set>
#include <string>

#include "core/Session.h"
#include "engine/Log.h"

namespace {

struct MiswiredReports : nf::Behaviour<MiswiredReports> {
    std::set<std::string, std::less<>> reported;
    std::set<std::string, std::less<>> missing;
};

// One error line for the first report of a fault, checked before anything is built: a fault that persists is
// reported again in every frame.
void reportOnce(std::set<std::string, std::less<>>& reported, std::string_view fault, std::string_view prefix) {
    if (reported.contains(fault)) return;
    reported.emplace(fault);
    nf::Log::error("miswired scene: " + std::string(prefix) + std::string(fault));
}

}  // namespace

void reportMiswired(std::string_view what) {
    if (nf::Log::developmentBuild()) reportOnce(Session::get<MiswiredReports>().reported, what, "");
}

void reportMissingInstance(std::string_view className) {
    if (nf::Log::developmentBuild()) reportOnce(Session::get<MiswiredReports>().missing, className, "no ");
}
