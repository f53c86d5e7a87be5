/*
 * Each call makes a new ThreadAdWorker that the caller owns.
 */
#include "platform/AdWorker.h"

namespace nf::ad {

std::unique_ptr<AdWorker> makeAdWorker() { return std::make_unique<ThreadAdWorker>(); }

}  // namespace nf::ad
