#include "content/CharacterTemplates.h"

#include <algorithm>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/SvgArt.h"
#include "engine/World.h"
#include "screens/CharacterInfo.h"

namespace {

// As wide as the cannon draws its body.
constexpr float characterWidth = 1.6f;

// The first two are free so that a new player already has a choice. A busy minute earns 20 to 40 coins, and
// upgrades cost 5, 10, 20, ... : the first paid character takes about five minutes of play, a few games,
// and each next one twice as long, so the last of six is a goal of some forty minutes without crowding out
// the upgrades, which make the game playable and so come first.
constexpr int freeCharacters = 2;
constexpr int firstPrice = 150;

// Doubling stops where the price would leave the 32-bit range.
int priceOf(std::size_t index) { return firstPrice << std::min<std::size_t>(index - freeCharacters, 23); }

struct Entry {
    std::string name;
    std::string file;
    std::vector<nf::Vec2> outline;  // art pixels, y down
};

// Why the entry cannot make a character, or an empty string when it can.
std::string readEntry(const nlohmann::json& j, Entry& out) {
    if (!j.is_object()) return "not an object";
    auto name = j.find("name");
    auto file = j.find("file");
    auto outline = j.find("outline");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return "no name";
    if (file == j.end() || !file->is_string()) return "no file";
    if (outline == j.end() || !outline->is_array() || outline->size() < 3) return "no outline of three points or more";
    out.name = name->get<std::string>();
    out.file = file->get<std::string>();
    out.outline.clear();
    for (const auto& p : *outline) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return "an outline point is not [x, y]";
        out.outline.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return {};
}

// The outline in the sprite's own world units: about its centre, y up, at the drawn size.
std::vector<nf::Vec2> toLocal(const std::vector<nf::Vec2>& outline, nf::Vec2 artSize, float unitsPerPixel) {
    std::vector<nf::Vec2> points;
    points.reserve(outline.size());
    for (nf::Vec2 p : outline) points.push_back({(p.x - artSize.x / 2) * unitsPerPixel, (artSize.y / 2 - p.y) * unitsPerPixel});
    return points;
}

const nf::GameObject& build(const Entry& e, std::size_t index, const std::string& path) {
    nf::GameObject& t = nf::World::current().createTemplate(e.name);
    auto& sprite = t.addComponent<nf::SpriteRenderer>();
    sprite.setArt("sprites/" + e.file);
    const nf::Vec2 artSize = sprite.art()->size();
    const float unitsPerPixel = characterWidth / artSize.x;
    sprite.setSize(artSize * unitsPerPixel);
    t.addComponent<nf::PolygonCollider>().points = toLocal(e.outline, artSize, unitsPerPixel);
    auto& info = t.addComponent<CharacterInfo>();
    info.characterName = e.name;
    info.isFree = index < freeCharacters;
    info.characterPrice = info.isFree ? 0 : priceOf(index);
    nf::Resources::current().registerTemplate(path, t);
    return t;
}

}  // namespace

std::vector<const nf::GameObject*> buildCharacterTemplates() {
    auto data = nf::Resources::current().loadJson("sprites/characters");
    if (!data) return {};
    return buildCharacterTemplates(*data);
}

std::vector<const nf::GameObject*> buildCharacterTemplates(const nlohmann::json& list) {
    std::vector<const nf::GameObject*> characters;
    if (!list.is_array()) {
        nf::Log::warn("characters: the list of characters is not a list");
        return characters;
    }
    std::set<std::string> keys;  // the unlocked flags' store keys must differ
    Entry e;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::string problem = readEntry(list[i], e); !problem.empty()) {
            nf::Log::warn("characters: entry " + std::to_string(i) + " left out: " + problem);
            continue;
        }
        if (!keys.insert(CharacterInfo::UnlockKeyOf(e.name)).second) {
            nf::Log::warn("characters: entry " + std::to_string(i) + " left out: the name " + e.name + " is taken");
            continue;
        }
        const std::string path = "Characters/" + e.name;
        const nf::GameObject* t = nf::Resources::current().findTemplate(path);
        characters.push_back(t ? t : &build(e, characters.size(), path));
    }
    return characters;
}
