/*
 * Claims the shared Instance on waking, under the FirstStays policy.
 */
#include "ads/FacebookManager.h"

#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

void FacebookManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

}  // namespace ZuvedeviRarav
