// The pieces every screen of the game is put together from: rectangles on the canvas, pictures, labels,
// titles and face buttons, in the art's palette. Positions are reference pixels, origin bottom-left.
#pragma once
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Text.h"
#include "engine/Vec2.h"

namespace nf {
class GameObject;
class UiButton;
class UiImage;
class UiLabel;
class World;
}  // namespace nf

namespace uikit {

constexpr nf::Vec2 bottom{0.5f, 0};
constexpr nf::Vec2 top{0.5f, 1};
constexpr nf::Vec2 topLeft{0, 1};
constexpr nf::Vec2 topRight{1, 1};
constexpr nf::Vec2 bottomLeft{0, 0};
constexpr nf::Vec2 right{1, 0};
constexpr nf::Vec2 centre{0.5f, 0.5f};

// Colours drawn from the art: its ink outline, the coin's gold, a cool grey-blue for quieter text.
constexpr nf::Color ink = nf::Color::bytes(27, 27, 47);
constexpr nf::Color gold = nf::Color::bytes(255, 210, 63);
constexpr nf::Color quiet = nf::Color::bytes(174, 184, 224);
constexpr nf::Color go = nf::Color::bytes(120, 226, 140);
constexpr nf::Color calm = nf::Color::bytes(150, 162, 205);
constexpr nf::Color veil = nf::Color::bytes(6, 8, 18, 170);
// The in-game top bar: opaque, so that no ball or pick-up passing under it shows through its numbers.
constexpr nf::Color bar = nf::Color::bytes(12, 15, 34);
constexpr nf::Color barEdge = nf::Color::bytes(70, 82, 140);

// A rectangle of the given size at a position relative to its anchor in the parent (or the screen).
nf::GameObject& element(nf::World& world, const std::string& name, nf::GameObject* parent, nf::Vec2 anchor,
                        nf::Vec2 position, nf::Vec2 size);
// A rectangle that fills its parent.
nf::GameObject& stretched(nf::World& world, const std::string& name, nf::GameObject* parent);
nf::UiImage& picture(nf::GameObject& o, const char* art, nf::Color colour = nf::Color::white);
// Decoration: presses go through it to what lies below.
nf::UiImage& backdrop(nf::GameObject& o, const char* art, nf::Color colour);
nf::UiLabel& text(nf::GameObject& o, const std::string& shown, float size, nf::Color colour,
                  nf::FontFace face = nf::FontFace::Bold, nf::TextAlign align = nf::TextAlign::Centre);
// The coin balance in the top-left corner of a shop screen: the coin icon and the label named `labelName`
// that the screen's controller writes the balance into; in `parent` when given, which fills the screen.
nf::UiLabel& coinCounter(nf::World& world, const std::string& labelName, nf::GameObject* parent = nullptr);
// A title with a drop shadow in the art's ink, so that it stands off the busy play field.
void title(nf::World& world, nf::GameObject& o, const std::string& shown, float size, nf::Color colour);
nf::UiButton& button(nf::World& world, const std::string& name, nf::GameObject* parent, nf::Vec2 anchor,
                     nf::Vec2 position, nf::Vec2 size, const char* art, nf::Color colour,
                     std::function<void()> onClick);
// A face button with a word on it.
nf::UiButton& wordButton(nf::World& world, const std::string& name, nf::GameObject* parent, nf::Vec2 anchor,
                         nf::Vec2 position, nf::Vec2 size, nf::Color colour, const std::string& word,
                         std::function<void()> onClick);

}  // namespace uikit
