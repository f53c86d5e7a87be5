/*
 * Copies the art of the selected character's sprite onto this object's image, on enabling and then
 * on each update, with shown_ marking the template already copied.
 */
#include "screens/SelectedCharacterPicture.h"

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "screens/CharacterManager.h"

void SelectedCharacterPicture::onEnable() { follow(); }

void SelectedCharacterPicture::update() { follow(); }

// Without characters, or art to take, the picture keeps what it was built with.
void SelectedCharacterPicture::follow() {
    const CharacterManager* characters = requiredInstance(CharacterManager::Instance);
    const nf::GameObject* selected = characters ? characters->SelectedCharacter() : nullptr;
    if (!selected || selected == shown_) return;
    const auto* sprite = selected->getComponent<nf::SpriteRenderer>();
    auto* picture = gameObject().getComponent<nf::UiImage>();
    if (!sprite || !sprite->art() || !picture) return;
    picture->setArt(*sprite->art());
    // Set only after the art is copied, so a template whose sprite or art is missing is tried
    // again next frame.
    shown_ = selected;
}
