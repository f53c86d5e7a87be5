#include "ads/FacebookManager.h"

#include "services/ServiceInstance.h"

namespace ZuvedeviRarav {

void FacebookManager::awake() { ClaimServiceInstance(Instance, *this); }

}  // namespace ZuvedeviRarav
