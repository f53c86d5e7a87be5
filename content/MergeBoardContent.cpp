#include "content/MergeBoardContent.h"

#include <string>

#include "content/WeaponTemplates.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "merge/GameController.h"
#include "merge/Item.h"
#include "merge/ItemInfo.h"
#include "merge/LevelMark.h"
#include "merge/PieceReturn.h"
#include "merge/Ro360.h"
#include "merge/Slot.h"
#include "screens/HideWhilePlaying.h"
#include "merge/WeaponViewCtrl.h"

namespace {

using nf::Vec2;

// Four by three cells between the cannon (top at y = -4.5) and the preview. Neighbouring cells touch, so
// a piece let go between two pictures still lands in one of them.
constexpr int columns = 4;
constexpr int rows = 3;
constexpr float pitch = 2.3f;
constexpr float cellSize = 2.12f;
constexpr float pieceSize = 1.6f;
// The pips of a piece's level sit on the lower edge of its picture, inside the cell's well.
constexpr Vec2 levelMarkSize{1.2f, 0.4f};
constexpr Vec2 levelMarkAt{0, -0.62f};
constexpr Vec2 boardCentre{0, -1.0f};
// The dragged copy moves at up to 10 times the finger's distance from the controller a second. From below the
// screen that is 2 to 3 units a frame over the board: it keeps up with a quick finger, yet glides, not jumps.
constexpr Vec2 controllerPosition{0, -16};
constexpr Vec2 previewCentre{0, 5.4f};
constexpr float previewSize = 3.6f;
constexpr float previewTurnSeconds = 12;

// Sorting orders: under the balls that fall across the board in a game; the dragged copy over everything.
constexpr int cellOrder = 1;
constexpr int pieceOrder = 2;
constexpr int previewOrder = 2;
constexpr int draggedOrder = 40;
constexpr int overPiece = 1;  // the level's pips over the picture they belong to

nf::SpriteRenderer& picture(nf::GameObject& o, const char* art, float size, int order) {
    auto& s = o.addComponent<nf::SpriteRenderer>();
    if (art) s.setArt(art);
    s.setSize({size, size});
    s.sortingOrder = order;
    return s;
}

void levelMark(nf::GameObject& piece, int order) {
    nf::GameObject& mark = nf::World::current().createTemplate("Level", &piece);
    mark.transform().setLocalPosition(levelMarkAt);
    auto& pips = mark.addComponent<nf::SpriteRenderer>();
    pips.setSize(levelMarkSize);
    pips.sortingOrder = order + overPiece;
    mark.addComponent<LevelMark>();
}

void pieceTemplates() {
    nf::Resources& resources = nf::Resources::current();
    if (resources.findTemplate("Prefabs/Item")) return;
    nf::World& world = nf::World::current();
    nf::GameObject& item = world.createTemplate("Item");
    picture(item, nullptr, pieceSize, pieceOrder);
    levelMark(item, pieceOrder);
    item.addComponent<Item>();
    item.addComponent<PieceReturn>();
    resources.registerTemplate("Prefabs/Item", item);
    nf::GameObject& dummy = world.createTemplate("ItemDummy");
    picture(dummy, nullptr, pieceSize, draggedOrder);
    levelMark(dummy, draggedOrder);
    dummy.addComponent<ItemInfo>();
    resources.registerTemplate("Prefabs/ItemDummy", dummy);
}

// Cells only answer the pointer: nothing that flies across the board needs to touch them.
int cellLayer() {
    const int layer = nf::Layers::index("Slot");
    for (int other = 0; other < nf::physics::kLayerCount; ++other)
        nf::Physics::current().setLayersInteract(layer, other, false);
    return layer;
}

void cells(nf::World& world, GameController& controller) {
    nf::GameObject& board = world.create("MergeBoard");
    board.transform().setPosition(boardCentre);
    board.addComponent<HideWhilePlaying>();  // the cannon must not pick pieces up while it plays over them
    const int layer = cellLayer();
    for (int i = 0; i < columns * rows; ++i) {
        const int row = i / columns, column = i % columns;
        nf::GameObject& cell = world.create("Slot " + std::to_string(i), &board);
        cell.setLayer(layer);
        cell.transform().setLocalPosition(
            {(float(column) - (columns - 1) / 2.0f) * pitch, ((rows - 1) / 2.0f - float(row)) * pitch});
        picture(cell, "sprites/ui_cell.svg", cellSize, cellOrder);
        cell.addComponent<nf::BoxCollider>().size = {pitch, pitch};
        controller.slots.push_back(&cell.addComponent<Slot>());
    }
}

void preview(nf::World& world) {
    nf::GameObject& shown = world.create("WeaponPreview");
    shown.addComponent<HideWhilePlaying>();  // a restarted game skips the menu, and the Play button's "None" with it
    shown.transform().setPosition(previewCentre);
    picture(shown, "sprites/shoulijian_3.svg", previewSize, previewOrder);
    shown.addComponent<Ro360>().rotationDuration = previewTurnSeconds;
    world.create("WeaponViewCtrl").addComponent<WeaponViewCtrl>().target = shown.handle();
}

void drawButton(nf::World& world) {
    nf::GameObject& canvas = world.create("MergeBoardCanvas");
    auto& whole = canvas.addComponent<nf::UiRect>();
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.sizeDelta = {0, 0};
    nf::GameObject& o = world.create("getWeaponBtn", &canvas);
    auto& r = o.addComponent<nf::UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.sizeDelta = {440, 140};
    r.setAnchoredPosition({0, 440});
    auto& image = o.addComponent<nf::UiImage>();
    image.setArt("sprites/ui_button.svg");
    image.color = nf::Color::bytes(246, 146, 52);
    nf::GameObject& text = world.create("getWeaponBtn label", &o);
    auto& tr = text.addComponent<nf::UiRect>();
    tr.anchorMin = {0, 0};
    tr.anchorMax = {1, 1};
    tr.sizeDelta = {0, 0};
    auto& label = text.addComponent<nf::UiLabel>();
    label.setText("+ Weapon");
    label.setSize(58);
    label.setFace(nf::FontFace::Bold);
    o.addComponent<nf::UiButton>().onClick = [] {
        if (GameController* board = GameController::instance.get()) board->PlaceRandomItem();
    };
}

}  // namespace

void buildMergeBoard(nf::World& world) {
    buildWeaponTemplates();
    pieceTemplates();
    nf::GameObject& o = world.create("GameController");
    o.transform().setPosition(controllerPosition);
    auto& controller = o.addComponent<GameController>();
    cells(world, controller);
    preview(world);
    drawButton(world);
}
