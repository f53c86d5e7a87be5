// The characters the cannon can wear, as the cannon sees them: the character selection sits above the
// cannon and publishes itself as Published<Wardrobe>.
#pragma once
#include "core/Published.h"

namespace nf {
class GameObject;
}

class Wardrobe {
public:
    // The template of the stored choice (the first one when the choice names none); null without characters.
    virtual const nf::GameObject* SelectedCharacter() const = 0;
    virtual int SelectedIndex() const = 0;

protected:
    ~Wardrobe() = default;
};
