#include "content/PlayerContent.h"

#include "content/CharacterTemplates.h"
#include "content/PlayField.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "player/CannonSteering.h"
#include "player/PlayerController.h"

namespace {

// Over balls and pick-ups, under bullets; the guns stand behind the body so that only their barrels show.
constexpr int bodyOrder = 15;
constexpr int gunOrder = 14;
constexpr nf::Vec2 gunSize{0.42f, 0.84f};
// The barrel of the centre gun rises out of the head; the side guns stand on the shoulders, turned outwards
// so that two or three guns cover more of the width than one.
constexpr nf::Vec2 centerGunAt{0, 0.92f};
constexpr nf::Vec2 sideGunAt{0.52f, 0.62f};
constexpr float sideGunTurn = 8;
// Used only if no character can be read: a plain square the size of a character.
constexpr float fallbackHalfWidth = 0.8f;

nf::ObjectHandle gun(nf::World& world, nf::GameObject& cannon, const char* name, nf::Vec2 at, float turn) {
    nf::GameObject& g = world.create(name, &cannon);
    g.transform().setLocalPosition(at);
    g.transform().setLocalRotation(turn);
    auto& s = g.addComponent<nf::SpriteRenderer>();
    s.setArt("sprites/gun.svg");
    s.setSize(gunSize);
    s.sortingOrder = gunOrder;
    return g.handle();
}

// Until the game prepares and dresses it as the chosen character, the cannon wears the first one.
void body(nf::World& world, nf::GameObject& cannon, nf::PolygonCollider& outline) {
    nf::GameObject& look = world.create("look", &world.create("body", &cannon));
    const std::vector<const nf::GameObject*> characters = buildCharacterTemplates();
    const nf::GameObject* first = characters.empty() ? nullptr : characters.front();
    const auto* firstLook = first ? first->getComponent<nf::SpriteRenderer>() : nullptr;
    const auto* firstOutline = first ? first->getComponent<nf::PolygonCollider>() : nullptr;
    nf::SpriteRenderer& s = firstLook ? look.addComponent<nf::SpriteRenderer>(*firstLook) : look.addComponent<nf::SpriteRenderer>();
    s.sortingOrder = bodyOrder;
    if (firstOutline) {
        outline.points = firstOutline->points;
        return;
    }
    const float h = fallbackHalfWidth;
    s.setSize({2 * h, 2 * h});
    outline.points = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

}  // namespace

void buildPlayer(nf::World& world) {
    nf::GameObject& o = world.create("Player");
    o.setActive(false);  // put together before its hooks run
    o.setTag("Player");
    o.transform().setPosition({0, (PlayField::limitBottom + PlayField::limitTop) / 2});
    auto& outline = o.addComponent<nf::PolygonCollider>();
    body(world, o, outline);
    auto& p = o.addComponent<PlayerController>();
    p.limitBottom = PlayField::limitBottom;
    p.limitTop = PlayField::limitTop;
    p.centerGun = gun(world, o, "centerGun", centerGunAt, 0);
    p.leftGun = gun(world, o, "leftGun", {-sideGunAt.x, sideGunAt.y}, sideGunTurn);
    p.rightGun = gun(world, o, "rightGun", sideGunAt, -sideGunTurn);
    o.addComponent<CannonSteering>();
    o.setActive(true);
}
