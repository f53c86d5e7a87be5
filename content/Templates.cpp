/*
 * Builds the prototype objects for balls, pick-ups, weapons, pellets and particle bursts and
 * registers each under a path. buildTemplates calls one builder per template; the builder gets its
 * object from make, then adds the components, tag and layer that kind needs. gameTemplate fetches
 * the result by the same path. The objects are made in the current World and the paths kept in the
 * current Resources, so both must exist before buildTemplates runs.
 */
#include "content/Templates.h"

#include "content/PlayField.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "items/BoostUpController.h"
#include "items/ItemController.h"

namespace {

// Sorting orders of the world, back to front.
constexpr int itemOrder = 5;
constexpr int ballOrder = 10;
// One above the ball, so that the number is drawn over the ball it belongs to.
constexpr int numberOrder = 11;
constexpr int bulletOrder = 20;
constexpr int effectOrder = 30;

// Registers the object while it is still bare; the caller fills it in through the returned
// reference. Lookups go by the path, not by the name.
nf::GameObject& make(const char* path, const char* name) {
    nf::GameObject& t = nf::World::current().createTemplate(name);
    nf::Resources::current().registerTemplate(path, t);
    return t;
}

nf::SpriteRenderer& sprite(nf::GameObject& o, const char* art, float width, float height, int order) {
    auto& s = o.addComponent<nf::SpriteRenderer>();
    s.setArt(art);
    s.setSize({width, height});
    s.sortingOrder = order;
    return s;
}

void ball() {
    nf::GameObject& t = make("Prefabs/Ball", "Ball");
    t.setTag("Ball");
    t.setLayer(nf::Layers::index("Overlap"));
    sprite(t, "sprites/ball.svg", PlayField::ballDiameter, PlayField::ballDiameter, ballOrder)
        .otherColors.assign(PlayField::ballColors.begin(), PlayField::ballColors.end());
    // The picture is sized by ballDiameter and the collider by ballRadius: change them together,
    // or hits stop matching what is drawn.
    t.addComponent<nf::CircleCollider>().radius = PlayField::ballRadius;
    t.addComponent<BallController>();
    nf::GameObject& number = nf::World::current().createTemplate("Number", &t);
    auto& label = number.addComponent<nf::TextLabel>();
    label.setFace(nf::FontFace::Bold);
    label.setSize(PlayField::numberSize);
    label.sortingOrder = numberOrder;
}

// blocksSpawns puts the item on "Overlap", the layer the balls use. Only the coin asks for it.
void item(const char* path, const char* name, const char* art, ItemType type, float diameter, bool blocksSpawns) {
    nf::GameObject& t = make(path, name);
    t.setTag("Item");
    if (blocksSpawns) t.setLayer(nf::Layers::index("Overlap"));
    sprite(t, art, diameter, diameter, itemOrder);
    // Slightly inside the picture's edge: a diameter of 1 gives a radius of 0.45 instead of 0.5.
    t.addComponent<nf::CircleCollider>().radius = diameter * 0.45f;
    t.addComponent<ItemController>().itemType = type;
}

// A weapon flies from the cannon straight up. Those that clear balls by touch carry the tag "Destroy" and a
// collider over their body; the bomb works through its bullets and needs none. The pivot is where the
// weapon sits at the cannon's position.
void boostUp(const char* path, const char* name, const char* art, BoostUpType type, float width, float height,
             nf::Vec2 pivot, bool clearsBalls) {
    nf::GameObject& t = make(path, name);
    nf::SpriteRenderer& s = sprite(t, art, width, height, bulletOrder);
    s.pivot = pivot;
    if (clearsBalls) {
        t.setTag("Destroy");
        auto& box = t.addComponent<nf::BoxCollider>();
        box.size = {width * 0.8f, height * 0.9f};
        // Keeps the box centred on the picture wherever the pivot is. The missile's pivot is its
        // middle, so the offset is 0; the laser's is its foot, so (0.5 - 0) * 20 lifts the box by
        // 10, and its height of 18 covers 1 to 19 above the cannon. Only y is corrected, which
        // holds as long as pivot.x is 0.5.
        box.offset = {0, (0.5f - pivot.y) * height};
    }
    t.addComponent<BoostUpController>().boostUpType = type;
}

// The tag, the layer and the 0.4 radius factor match those of the merged pieces in
// WeaponTemplates.cpp; a change here has to be repeated there if both kinds of bullet are to
// behave alike.
void bullet() {
    nf::GameObject& t = make("Prefabs/Bullet/Pellet", "Pellet");
    t.setTag("Bullet");
    t.setLayer(nf::Layers::index("Bullet"));
    sprite(t, "sprites/pellet.svg", PlayField::bulletSize, PlayField::bulletSize, bulletOrder);
    t.addComponent<nf::CircleCollider>().radius = PlayField::bulletSize * 0.4f;
    t.addComponent<BulletController>();
}

void effect(const char* path, const char* name, const nf::ParticleSettings& settings) {
    nf::GameObject& t = make(path, name);
    auto& p = t.addComponent<nf::ParticleSystem>(settings);
    p.sortingOrder = effectOrder;
}

// A small spray of sparks, thrown back towards the shooter.
nf::ParticleSettings bulletHit() {
    nf::ParticleSettings s;
    s.burstCount = 7;
    // Twice the burst, as in ballExplosion (22 and 44), which leaves room for a second burst while
    // the first is still alive.
    s.maxParticles = 14;
    s.playOnAwake = false;
    s.spreadAngle = 110;
    s.startSpeedMin = 2.5f;
    s.startSpeedMax = 6;
    s.startLifetimeMin = 0.12f;
    s.startLifetimeMax = 0.28f;
    s.startLifetimeMultiplier = 0.6f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = nf::Color::bytes(255, 244, 190);
    // Zero alpha at the end, so the sparks fade out rather than vanish at full colour.
    s.endColor = nf::Color::bytes(255, 160, 60, 0);
    s.drag = 5;
    s.art = "sprites/particles/spark.svg";
    return s;
}

// A round burst of sparks that settles under a little gravity.
nf::ParticleSettings ballExplosion() {
    nf::ParticleSettings s;
    s.burstCount = 22;
    s.maxParticles = 44;
    s.playOnAwake = false;
    s.startSpeedMin = 2;
    s.startSpeedMax = 7.5f;
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.65f;
    s.startLifetimeMultiplier = 1;
    s.startSizeMin = 0.14f;
    s.startSizeMax = 0.34f;
    s.endSizeFactor = 0.15f;
    s.startColor = nf::Color::bytes(255, 230, 150);
    s.endColor = nf::Color::bytes(255, 90, 70, 0);
    s.gravity = 6;
    s.drag = 3;
    // No spin: turned copies are costly on software renderers, and round sparks need none.
    s.art = "sprites/particles/spark.svg";
    return s;
}

}  // namespace

void buildTemplates() {
    // The ball stands for the whole set: once its path is registered, nothing below is built or
    // checked again.
    if (nf::Resources::current().findTemplate("Prefabs/Ball")) return;
    ball();
    bullet();
    item("Prefabs/Coin", "Coin", "sprites/coin.svg", ItemType::COIN, PlayField::coinDiameter, true);
    item("Prefabs/HiddenGunsItem", "HiddenGunsItem", "sprites/item_hidden_guns.svg", ItemType::HIDDEN_GUNS,
         PlayField::itemDiameter, false);
    item("Prefabs/MissileItem", "MissileItem", "sprites/item_missile.svg", ItemType::MISSILE, PlayField::itemDiameter, false);
    item("Prefabs/BombItem", "BombItem", "sprites/item_bomb.svg", ItemType::BOMB, PlayField::itemDiameter, false);
    item("Prefabs/LaserItem", "LaserItem", "sprites/item_laser.svg", ItemType::LASER, PlayField::itemDiameter, false);
    boostUp("Prefabs/Missile", "Missile", "sprites/missile.svg", BoostUpType::MISSILE, 0.6f, 1.5f, {0.5f, 0.5f}, true);
    boostUp("Prefabs/Bomb", "Bomb", "sprites/bomb.svg", BoostUpType::BOMB, 1.2f, 1.2f, {0.5f, 0.5f}, false);
    // A beam the height of the screen, rising from the cannon: it sweeps the whole column above it at once.
    boostUp("Prefabs/Laser", "Laser", "sprites/laser.svg", BoostUpType::LASER, 0.8f, 20.0f, {0.5f, 0}, true);
    effect("Prefabs/BulletExplode", "BulletExplode", bulletHit());
    effect("Prefabs/BallExplode", "BallExplode", ballExplosion());
}

// The path must be spelled as registered above, folders included: the pellet is
// "Prefabs/Bullet/Pellet".
const nf::GameObject* gameTemplate(const char* path) { return nf::Resources::current().loadTemplate(path); }
