/*
 * Sets up the dragged copy of a piece, with the picture and pips of the original and the cell it
 * returns to.
 */
#include "merge/ItemInfo.h"

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "merge/LevelMark.h"
#include "merge/Utils.h"

void ItemInfo::awake() {
    visualRenderer = getComponent<nf::SpriteRenderer>();
}

// The source cell comes before the level; both are ints, so swapped arguments would compile
// unnoticed.
void ItemInfo::InitDummy(const std::string& name, int familyIndex, int fromSlot, int level) {
    itemName = name;
    index = familyIndex;
    slotId = fromSlot;
    itemId = level;
    const std::string* art = Utils::GetItemVisualById(index, itemId);
    if (art && visualRenderer) visualRenderer->setArt(*art);
    // Found here, not on waking: a clone wakes before its children are made.
    if (!levelMark) levelMark = gameObject().getComponentInChildren<LevelMark>();
    if (LevelMark* mark = required(levelMark.get(), "ItemInfo.levelMark")) mark->Show(level);
}
