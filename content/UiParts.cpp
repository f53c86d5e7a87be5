/*
 * Assembles canvas pieces in layers. element and stretched create an object with a rectangle;
 * picture, backdrop and text each add one visible component to an object that exists already; the
 * remaining functions combine these into counters, titles and buttons. The objects are created in
 * the given world, and most functions return a reference for further settings.
 */
#include "content/UiParts.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace uikit {

using nf::Color;
using nf::GameObject;
using nf::Vec2;
using nf::World;

GameObject& element(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = world.create(name, parent);
    auto& r = o.addComponent<nf::UiRect>();
    // With both anchors on one point, sizeDelta is the full size and not a margin around the
    // parent.
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.setAnchoredPosition(position);
    return o;
}

// Anchors on opposite corners and no extra size give exactly the parent's size. Callers may still
// shift the result, as title does for its shadow.
GameObject& stretched(World& world, const std::string& name, GameObject* parent) {
    GameObject& o = world.create(name, parent);
    auto& r = o.addComponent<nf::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return o;
}

nf::UiImage& picture(GameObject& o, const char* art, Color colour) {
    auto& image = o.addComponent<nf::UiImage>();
    // Null art is allowed: the image then gets just its colour.
    if (art) image.setArt(art);
    image.color = colour;
    return image;
}

nf::UiImage& backdrop(GameObject& o, const char* art, Color colour) {
    auto& image = picture(o, art, colour);
    image.raycastTarget = false;
    return image;
}

nf::UiLabel& text(GameObject& o, const std::string& shown, float size, Color colour, nf::FontFace face,
                  nf::TextAlign align) {
    auto& l = o.addComponent<nf::UiLabel>();
    l.setText(shown);
    l.setSize(size);
    l.setFace(face);
    l.setAlign(align);
    l.color = colour;
    return l;
}

nf::UiLabel& coinCounter(World& world, const std::string& labelName, GameObject* parent) {
    // y is negative because the anchor is the top edge and y grows upwards.
    GameObject& coinIcon = element(world, "coin icon", parent, topLeft, {78, -78}, {84, 84});
    backdrop(coinIcon, "sprites/ui_coin_icon.svg", Color::white);
    GameObject& coins = element(world, labelName, parent, topLeft, {282, -78}, {300, 90});
    return text(coins, "0", 60, gold, nf::FontFace::Bold, nf::TextAlign::Left);
}

// Two labels carry the same words, so a later change of text has to reach both. At size 100 the
// shadow sits 5 to the right and 6 down.
void title(World& world, GameObject& o, const std::string& shown, float size, Color colour) {
    GameObject& shadow = stretched(world, o.name() + " shadow", &o);
    shadow.getComponent<nf::UiRect>()->setAnchoredPosition({size * 0.05f, -size * 0.06f});
    text(shadow, shown, size, ink);
    text(stretched(world, o.name() + " face", &o), shown, size, colour);
}

nf::UiButton& button(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const char* art, Color colour, std::function<void()> onClick) {
    GameObject& o = element(world, name, parent, anchor, position, size);
    // Not backdrop, which would let presses fall through the button.
    picture(o, art, colour);
    auto& b = o.addComponent<nf::UiButton>();
    b.onClick = std::move(onClick);
    return b;
}

nf::UiButton& wordButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                         Vec2 size, Color colour, const std::string& word, std::function<void()> onClick) {
    nf::UiButton& b =
        button(world, name, parent, anchor, position, size, "sprites/ui_button.svg", colour, std::move(onClick));
    GameObject& face = stretched(world, name + " label", &b.gameObject());
    // The word scales with the button: a height of 100 gives letters of size 40, raised by 4.
    face.getComponent<nf::UiRect>()->setAnchoredPosition({0, size.y * 0.04f});
    text(face, word, size.y * 0.4f, ink);
    return b;
}

}  // namespace uikit
