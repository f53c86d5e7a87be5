#include "merge/BoardDump.h"

#include "merge/GameController.h"
#include "merge/Item.h"
#include "merge/Slot.h"

nlohmann::json describeBoard() {
    nlohmann::json cells = nlohmann::json::array();
    GameController* board = GameController::instance.get();
    if (!board) return cells;
    for (const auto& [id, slot] : board->SlotDictionary()) {
        if (!slot) continue;
        nlohmann::json cell{{"id", id}, {"state", slotStateName(slot->state)}};
        if (const Item* piece = slot->currentItem.get(); piece && slot->state == SlotState::Full)
            cell["item"] = {{"itemName", piece->itemName}, {"index", piece->index}, {"id", piece->id}};
        cells.push_back(std::move(cell));
    }
    return cells;
}
