// The merge board as the state dump shows it: every cell in id order, with the piece a full cell holds.
#pragma once
#include <nlohmann/json.hpp>

// [{"id", "state": "Empty" | "Full", "item": {"itemName", "index", "id"}}, ...]; empty without a board.
nlohmann::json describeBoard();
