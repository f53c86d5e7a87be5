/*
 * Loads the weapon families into the session's catalogue and looks pieces up by family index and
 * level. GetConfigById does the range checks for the other two lookups, which only pass its
 * nullptr on. Pointers to pieces and art paths lead into the catalogue, so they must not be kept
 * across a LoadResources call.
 */
#include "merge/Utils.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "core/Session.h"
#include "merge/BoardSession.h"

std::vector<GameResources>& Utils::gameResources() { return Session::get<BoardSession>().catalogue; }

void Utils::InitResources() {
    if (!Session::get<BoardSession>().catalogueLoaded) LoadResources(families);
}

void Utils::LoadResources(std::span<const std::string_view> resourceNames) {
    BoardSession& session = Session::get<BoardSession>();
    session.catalogue.clear();
    // A family that fails takes no index: if the second of five fails, the third gets index 1.
    for (std::string_view name : resourceNames)
        if (auto family = GameResources::Load(std::string(name))) session.catalogue.push_back(std::move(*family));
    // Set even when families failed, so InitResources does not try them again.
    session.catalogueLoaded = true;
}

const BulletConfig* Utils::GetConfigById(int bulletIndex, int itemId) {
    const std::vector<GameResources>& gameResources = Utils::gameResources();
    // With five families loaded, 0 to 4 pass, while -1 and 5 are logged and refused.
    if (bulletIndex < 0 || std::size_t(bulletIndex) >= gameResources.size()) {
        nf::Log::error("no weapon family " + std::to_string(bulletIndex) + " in the catalogue of " +
                       std::to_string(gameResources.size()));
        return nullptr;
    }
    const GameResources& family = gameResources[std::size_t(bulletIndex)];
    if (itemId < 0 || std::size_t(itemId) >= family.items.size()) {
        nf::Log::error("no level " + std::to_string(itemId) + " in weapon family " + std::to_string(bulletIndex) +
                       " ('" + family.resourceName + "', " + std::to_string(family.items.size()) + " levels)");
        return nullptr;
    }
    return &family.items[std::size_t(itemId)];
}

const std::string* Utils::GetItemVisualById(int bulletIndex, int itemId) {
    const BulletConfig* piece = GetConfigById(bulletIndex, itemId);
    return piece ? &piece->art : nullptr;
}

const nf::GameObject* Utils::GetObjById(int bulletIndex, int itemId) {
    const BulletConfig* piece = GetConfigById(bulletIndex, itemId);
    if (!piece) return nullptr;
    const nf::GameObject* prefab = nf::Resources::current().findTemplate(piece->prefab);
    // A bad index was already logged by GetConfigById, so each failure gives one line.
    if (!prefab) nf::Log::error("weapon template '" + piece->prefab + "' of '" + piece->name + "' is not built");
    return prefab;
}
