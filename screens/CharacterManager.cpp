/*
 * Keeps the player's choice as an index in the store and resolves it to a character template for
 * users of Published<Wardrobe>. The index is saved unchecked and checked at lookup.
 */
#include "screens/CharacterManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "core/SingleInstance.h"

void CharacterManager::awake() {
    // Only the instance that wins the claim publishes itself.
    if (ClaimInstance(Instance, *this, InstancePolicy::FirstStays)) Published<Wardrobe>::publish(*this, gameObject());
}

int CharacterManager::SelectedIndex() const { return nf::Runtime::current().store.getInt(Selected_Character_Key, 0); }

void CharacterManager::SetSelectedIndex(int index) {
    nf::Store& store = nf::Runtime::current().store;
    store.setInt(Selected_Character_Key, index);
    store.save();
}

const nf::GameObject* CharacterManager::SelectedCharacter() const {
    if (characters.empty()) return nullptr;
    const int index = SelectedIndex();
    if (index >= 0 && std::size_t(index) < characters.size()) return characters[index];
    // Remembers the last bad index, so repeated lookups warn once until a different bad one turns
    // up.
    if (reportedIndex != index) {
        reportedIndex = index;
        nf::Log::warn("selected character " + std::to_string(index) + " is not among the " +
                      std::to_string(characters.size()) + " characters; wearing the first");
    }
    return characters.front();
}
