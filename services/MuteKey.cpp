/*
 * Each update checks for an M press, which does nothing without a live SoundManager.
 */
#include "services/MuteKey.h"

#include "engine/Keyboard.h"
#include "services/SoundManager.h"

void MuteKey::update() {
    if (!nf::Keyboard::current().pressed(nf::Key::M)) return;
    if (ZuvedeviRarav::SoundManager* sound = ZuvedeviRarav::SoundManager::Instance.get()) sound->ToggleMute();
}
