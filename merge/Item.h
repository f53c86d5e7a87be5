// A weapon piece lying in a cell of the merge board: which piece it is, and its picture.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class SpriteRenderer;
}
class LevelMark;
class Slot;

class Item : public nf::Behaviour<Item> {
public:
    std::string itemName;  // compared when merging
    int index = 0;         // family index in the catalogue
    int id = 0;            // level, 0 .. WEAPON_MAX_LEVEL - 1
    nf::Ref<Slot> parentSlot;
    // The renderer on the piece's own object.
    nf::Ref<nf::SpriteRenderer> visualRenderer;
    // The pips of its level, on a child object.
    nf::Ref<LevelMark> levelMark;

    void awake() override;
    // Stores the piece and shows its picture from the catalogue and the pips of its level.
    void Init(const std::string& name, int familyIndex, int level, Slot& slot);
};
