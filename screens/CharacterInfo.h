// What a character is on the selection screen: its name, its price and whether it is free. The store holds
// its unlocked flag under the upper-cased name, so names must differ.
#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

class CharacterInfo : public nf::Behaviour<CharacterInfo> {
public:
    // The character's place in CharacterManager::characters; set on the selection screen's copies.
    int characterSequenceNumber = 0;
    std::string characterName;
    int characterPrice = 0;
    bool isFree = false;

    // Free, or bought earlier.
    bool IsUnlocked() const;
    // True when the character is (now) unlocked; buys it when the balance covers the price (equal is enough),
    // saving the flag at once. False, with nothing changed, when the player cannot afford it.
    bool Unlock();

    // The store key of a character's unlocked flag; the same for a template as for its copies.
    static std::string UnlockKeyOf(std::string_view name);

    void awake() override;
};
