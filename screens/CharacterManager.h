// The characters the cannon can wear, in display order, and the stored choice among them.
// One instance serves every scene.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "player/Wardrobe.h"

namespace nf {
class GameObject;
}

class CharacterManager : public nf::Behaviour<CharacterManager>, public Wardrobe {
public:
    static constexpr std::string_view Selected_Character_Key = "TIDEWELL_CURRENT_CHARACTER";

    static inline nf::Ref<CharacterManager> Instance;

    // The character templates; a character's number is its index here.
    std::vector<const nf::GameObject*> characters;

    // The stored choice, 0 when none is stored; it may lie outside characters if the list has shrunk.
    int SelectedIndex() const override;
    // Stores the choice and saves the store at once.
    void SetSelectedIndex(int index);
    // The template of the stored choice; the first character (and one log line) when the choice names none,
    // leaving the stored value as it is. Null only when there are no characters.
    const nf::GameObject* SelectedCharacter() const override;

    void awake() override;

private:
    mutable std::optional<int> reportedIndex;  // the out-of-range choice already logged
};
