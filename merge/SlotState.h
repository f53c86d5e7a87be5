// Whether a cell of the merge board holds a piece.
#pragma once

enum class SlotState { Empty = 0, Full = 1 };

constexpr const char* slotStateName(SlotState s) { return s == SlotState::Full ? "Full" : "Empty"; }
