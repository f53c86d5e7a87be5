/*
 * Fills and empties one board cell, changing currentItem and state together. CreateItem marks the
 * cell Full as its last step; without the prefab it returns with the cell unchanged.
 */
#include "merge/Slot.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "merge/Item.h"

void Slot::CreateItem(const std::string& name, int familyIndex, int level) {
    const nf::GameObject* prefab = nf::Resources::current().loadTemplate("Prefabs/Item");
    if (!prefab) return;
    nf::GameObject& piece = nf::World::current().instantiate(*prefab, &transform());
    // Replaces the template's own position, so the piece sits at the cell's origin.
    piece.transform().setLocalPosition({0, 0});
    piece.transform().setLocalScale({1, 1});
    Item* item = piece.getComponent<Item>();
    if (!item) return;
    currentItem = item;
    item->Init(name, familyIndex, level, *this);
    state = SlotState::Full;
}

void Slot::ItemGrabbed() {
    if (Item* item = currentItem.get()) nf::World::current().destroy(item->gameObject());
    currentItem = {};
    state = SlotState::Empty;
}
