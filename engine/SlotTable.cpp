/*
 * Hands out process-wide slot generations, skipping 0 when the counter wraps.
 */
#include "engine/SlotTable.h"

namespace nf {

std::uint32_t nextProcessGeneration() {
    static std::uint32_t last = 0;
    if (++last == 0) ++last;
    return last;
}

}  // namespace nf
