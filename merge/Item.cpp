/*
 * Gives a board piece its identity and makes its picture and level pips agree with it; awake finds
 * the renderer that Init draws on.
 */
#include "merge/Item.h"

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "merge/LevelMark.h"
#include "merge/Slot.h"
#include "merge/Utils.h"

void Item::awake() {
    visualRenderer = getComponent<nf::SpriteRenderer>();
}

void Item::Init(const std::string& name, int familyIndex, int level, Slot& slot) {
    itemName = name;
    index = familyIndex;
    id = level;
    parentSlot = &slot;
    const std::string* art = Utils::GetItemVisualById(index, id);
    // Without catalogue art or a renderer the picture stays as it was, though the new data are
    // already stored.
    if (art && visualRenderer) visualRenderer->setArt(*art);
    // Found here, not on waking: a clone wakes before its children are made.
    if (!levelMark) levelMark = gameObject().getComponentInChildren<LevelMark>();
    if (LevelMark* mark = required(levelMark.get(), "Item.levelMark")) mark->Show(level);
}
