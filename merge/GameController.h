// The merge board: draws random weapon pieces into free cells, drags a piece to another cell, merges two
// equal ones into the next level (with a sound; one that does not take sends the piece home shaking, with a
// soft one), and asks for an ad every few draws. Where it stands sets the drag speed.
#pragma once
#include <map>
#include <vector>

#include "core/IEventListener.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"

class ItemInfo;
class Slot;

class GameController : public nf::Behaviour<GameController>, public IEventListener {
public:
    // The controller of the current scene.
    static inline nf::Ref<GameController> instance;

    // The cells, set by the scene; the position in the list becomes the cell's id.
    std::vector<nf::Ref<Slot>> slots;

    // Cell id to cell, in id order; filled when the board starts.
    const std::map<int, nf::Ref<Slot>>& SlotDictionary() const { return slotDictionary; }
    // The copy being dragged, or none.
    ItemInfo* CarryingItem() const { return carryingItem.get(); }

    void awake() override;
    void start() override;
    void update() override;
    void OnEvent(const std::string& eventName, const EventData& data) override;

    // Draws a random piece into a random empty cell; the draw button calls it.
    void PlaceRandomItem();
    Slot* GetSlotById(int id) const;
    bool AllSlotsOccupied() const;

private:
    void SendRayCast();
    void OnItemSelected();
    void OnItemMergedWithTarget(int targetSlotId);
    // The dragged piece goes back to its own cell, gliding from where it was let go.
    void OnItemCarryFail();
    // The same, then it shakes there with a soft sound: the merge did not take.
    void OnMergeFailed();
    void ReturnCarried(bool shake);
    void DropCarried();

    nf::Vec2 _target;
    nf::Ref<ItemInfo> carryingItem;
    std::map<int, nf::Ref<Slot>> slotDictionary;
};
