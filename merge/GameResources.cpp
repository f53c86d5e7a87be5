/*
 * Reads one weapon family from its JSON resource and checks it fully before handing it out. Load
 * tests the document's shape, then each entry through text, and returns either a complete family
 * or nothing; one bad entry rejects the whole family.
 */
#include "merge/GameResources.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "merge/Config.h"

namespace {

// The text of a field that must be a non-empty string, or nullptr.
const std::string* text(const nlohmann::json& entry, const char* field) {
    // The returned pointer leads into the parsed document, so it is good only while that document
    // lives unchanged.
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string()) return nullptr;
    const std::string& s = it->get_ref<const std::string&>();
    return s.empty() ? nullptr : &s;
}

}  // namespace

std::optional<GameResources> GameResources::Load(const std::string& resourceName) {
    auto data = nf::Resources::current().loadJson(resourceName);
    if (!data) return std::nullopt;  // already logged, by name
    // Returns nullopt itself, so a failed check logs its reason and leaves Load in one statement.
    auto malformed = [&](const std::string& why) {
        nf::Log::warn("weapon family '" + resourceName + "' is malformed: " + why);
        return std::nullopt;
    };
    if (!data->is_object() || !data->contains("items") || !(*data)["items"].is_array())
        return malformed("it needs an \"items\" list");
    const auto& list = (*data)["items"];
    // A longer list passes and is kept whole.
    if (list.size() < std::size_t(Config::WEAPON_MAX_LEVEL))
        return malformed("it has " + std::to_string(list.size()) + " levels, merging needs " +
                         std::to_string(Config::WEAPON_MAX_LEVEL));
    GameResources family;
    family.resourceName = resourceName;
    for (std::size_t level = 0; level < list.size(); ++level) {
        const auto& entry = list[level];
        // An entry that is not an object leaves all three pointers null and so ends in the same
        // message as a missing field.
        const std::string* name = entry.is_object() ? text(entry, "name") : nullptr;
        const std::string* prefab = entry.is_object() ? text(entry, "prefab") : nullptr;
        const std::string* art = entry.is_object() ? text(entry, "art") : nullptr;
        if (!name || !prefab || !art)
            return malformed("level " + std::to_string(level) + " needs a name, a prefab and an art path");
        family.items.push_back({*name, *prefab, *art});
    }
    return family;
}
