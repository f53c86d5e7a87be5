// The copy of a piece that follows the finger while it is dragged across the merge board.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class SpriteRenderer;
}
class LevelMark;

class ItemInfo : public nf::Behaviour<ItemInfo> {
public:
    std::string itemName;
    int index = 0;   // family index
    int slotId = 0;  // the cell it was taken from
    int itemId = 0;  // level
    // The renderer on the copy's own object.
    nf::Ref<nf::SpriteRenderer> visualRenderer;
    // The pips of its level, on a child object, as on the piece it copies.
    nf::Ref<LevelMark> levelMark;

    void awake() override;
    // Stores the piece and shows its picture from the catalogue and the pips of its level.
    void InitDummy(const std::string& name, int familyIndex, int fromSlot, int level);
};
