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
        // The piece's name and family sit on the cell too; its level, which shares the name "id", only under "item".
        if (const Item* piece = slot->currentItem.get(); piece && slot->state == SlotState::Full) {
            cell["itemName"] = piece->itemName;
            cell["index"] = piece->index;
            cell["item"] = {{"itemName", piece->itemName}, {"index", piece->index}, {"id", piece->id}};
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}
