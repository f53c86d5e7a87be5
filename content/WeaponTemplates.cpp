#include "content/WeaponTemplates.h"

#include "content/PlayField.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "gameplay/BulletController.h"
#include "merge/Utils.h"

namespace {

// Drawn with the plain pellets, a merged piece over the pieces it was made of.
constexpr int bulletOrder = 20;
// Each level is a quarter bigger than the first: the player sees a merge pay off in the volley.
constexpr float levelGrowth = 0.25f;
constexpr float baseSize = PlayField::bulletSize * 1.2f;

std::string objectName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void weapon(const BulletConfig& piece, int level) {
    nf::GameObject& t = nf::World::current().createTemplate(objectName(piece.prefab));
    t.setTag("Bullet");
    t.setLayer(nf::Layers::index("Bullet"));
    const float size = baseSize * (1 + levelGrowth * float(level));
    auto& s = t.addComponent<nf::SpriteRenderer>();
    s.setArt(piece.art);
    s.setSize({size, size});
    s.sortingOrder = bulletOrder + level;
    t.addComponent<nf::CircleCollider>().radius = size * 0.4f;
    t.addComponent<BulletController>();
    nf::Resources::current().registerTemplate(piece.prefab, t);
}

}  // namespace

void buildWeaponTemplates() {
    Utils::InitResources();
    for (const GameResources& family : Utils::gameResources())
        for (std::size_t level = 0; level < family.items.size(); ++level)
            if (!nf::Resources::current().findTemplate(family.items[level].prefab))
                weapon(family.items[level], int(level));
}
