/*
 * Hands out ids counting up from 0, in order of first request.
 */
#include "engine/TypeInfo.h"

namespace nf::detail {

TypeId nextTypeId() {
    static TypeId next = 0;
    return next++;
}

}  // namespace nf::detail
