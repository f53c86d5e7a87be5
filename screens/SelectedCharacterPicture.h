// The picture of the character the player wears, on the character button of the menu and the game-over
// panel: it follows the stored choice while it is shown, whoever changes that choice.
#pragma once
#include "engine/Component.h"

namespace nf {
class GameObject;
}

class SelectedCharacterPicture : public nf::Behaviour<SelectedCharacterPicture> {
public:
    void onEnable() override;
    void update() override;

private:
    void follow();
    const nf::GameObject* shown_ = nullptr;  // the character template whose art the picture has now
};
