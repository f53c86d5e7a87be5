/*
 * Polls for a press of M and passes it to ToggleMute, doing nothing without a sound service.
 */
#include "services/MuteKey.h"

#include "core/Miswired.h"
#include "engine/Keyboard.h"
#include "services/SoundManager.h"

void MuteKey::update() {
    if (!nf::Keyboard::current().pressed(nf::Key::M)) return;
    if (ZuvedeviRarav::SoundManager* sound = requiredInstance(ZuvedeviRarav::SoundManager::Instance))
        sound->ToggleMute();
}
