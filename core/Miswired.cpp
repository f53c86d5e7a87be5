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

}  // namespace

void reportMiswired(std::string_view what) {
    if (!nf::Log::developmentBuild()) return;
    auto& reported = Session::get<MiswiredReports>().reported;
    if (reported.contains(what)) return;
    reported.emplace(what);
    nf::Log::error("miswired scene: " + std::string(what));
}

void reportMissingInstance(std::string_view className) {
    if (!nf::Log::developmentBuild()) return;
    auto& missing = Session::get<MiswiredReports>().missing;
    if (missing.contains(className)) return;
    missing.emplace(className);
    nf::Log::error("miswired scene: no " + std::string(className));
}
