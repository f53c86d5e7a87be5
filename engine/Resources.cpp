#include "engine/Resources.h"

#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/CurrentInstance.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace nf {

namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path means the link could not be read; assetsFolder then accepts neither candidate.
    return ec ? std::filesystem::path() : exe.parent_path();
}
}  // namespace

Resources& Resources::current() { return CurrentInstance<Resources>::get(); }
// The folder is settled, and named in the log, as the game starts rather than at its first asset.
Resources::Resources() {
    CurrentInstance<Resources>::set(*this);
    assetsFolder();
}
Resources::~Resources() {
    CurrentInstance<Resources>::clear(*this);
}

std::filesystem::path Resources::assetsFolder() {
    // Installed where this build installs them (bin/numberfall and share/numberfall under one prefix, unless
    // configured otherwise), or as games are (games/numberfall and share/games/numberfall, as Debian's package has
    // them), then a build folder inside the source tree, then the source tree this program was built from.
    static const std::filesystem::path folder = [] {
        if (const char* env = std::getenv("NUMBERFALL_ASSETS"); env && *env) return std::filesystem::path(env);
        const std::filesystem::path program = programFolder();
        std::error_code ec;
        std::filesystem::path found(NUMBERFALL_SOURCE_ASSETS);
        for (auto candidate : {program / NUMBERFALL_INSTALLED_ASSETS, program / "../share/games/numberfall",
                               program.parent_path() / "assets"})
            if (!program.empty() && std::filesystem::is_directory(candidate / "sprites", ec)) {
                found = candidate;
                break;
            }
        found = found.lexically_normal();
        Log::info("assets: " + found.string());
        return found;
    }();
    return folder;
}

std::filesystem::path Resources::assetPath(const std::string& relative) { return assetsFolder() / relative; }

std::optional<nlohmann::json> Resources::loadJson(const std::string& name) const {
    auto path = assetPath(name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::warn("resource '" + name + "' not found at " + path.string());
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::vector<char>> bytes = readFileBytes(path, maxJsonBytes, why);
    if (!bytes) {
        Log::warn("resource '" + name + "' cannot be read from " + path.string() + ": " + why);
        return std::nullopt;
    }
    auto data = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (data.is_discarded()) {
        Log::warn("resource '" + name + "' is not valid JSON: " + path.string());
        return std::nullopt;
    }
    return data;
}

void Resources::registerTemplate(const std::string& path, GameObject& templateObject) {
    // Registering a path again replaces its entry. The map does not own the object, which must
    // outlive its use here.
    templates_[path] = &templateObject;
}

GameObject* Resources::loadTemplate(const std::string& path) const {
    GameObject* found = findTemplate(path);
    if (!found) Log::warn("template '" + path + "' is not registered");
    return found;
}

GameObject* Resources::findTemplate(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second;
}

}  // namespace nf
