// One cell of the merge board. Its object carries the collider that the board's pointer query hits; the
// piece it holds is a child object made from "Prefabs/Item".
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "merge/SlotState.h"

class Item;

class Slot : public nf::Behaviour<Slot> {
public:
    // The cell's number, given by the board controller when it starts.
    int id = 0;
    nf::Ref<Item> currentItem;  // meaningful only while Full
    SlotState state = SlotState::Empty;
    // Kept as the scene gives them; the board never writes them, the cannon logs index.
    std::string itemName;
    int index = 0;

    // Puts a new piece in the cell; a piece it held before must have been taken out by the caller.
    void CreateItem(const std::string& name, int familyIndex, int level);
    // Takes the piece out for dragging: it is destroyed, the cell is empty.
    void ItemGrabbed();
};
