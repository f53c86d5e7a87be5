#include "screens/CharacterInfo.h"

#include "core/Miswired.h"
#include "engine/Runtime.h"
#include "services/CoinManager.h"

using ZuvedeviRarav::CoinManager;

namespace {
constexpr int unlocked = 1;
}  // namespace

// Names are plain ASCII, so the upper case is the same in every language the phone may be set to.
std::string CharacterInfo::UnlockKeyOf(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

void CharacterInfo::awake() { characterName = UnlockKeyOf(characterName); }

bool CharacterInfo::IsUnlocked() const {
    return isFree || nf::Runtime::current().store.getInt(UnlockKeyOf(characterName), 0) == unlocked;
}

bool CharacterInfo::Unlock() {
    if (IsUnlocked()) return true;
    CoinManager* coins = requiredInstance(CoinManager::Instance);
    if (!coins || coins->Coins() < characterPrice) return false;
    // The flag and the lowered balance in one transaction, the flag first; then made durable at once.
    const std::string key = UnlockKeyOf(characterName);
    coins->RemoveCoins(characterPrice, {key, unlocked});
    nf::Runtime::current().store.save();
    return true;
}
