/*
 * Each call makes a new InlineAdWorker that the caller owns.
 */
#include "platform/AdWorker.h"

namespace nf::ad {

std::unique_ptr<AdWorker> makeAdWorker() { return std::make_unique<InlineAdWorker>(); }

}  // namespace nf::ad
