// The settings panel of the main screen and the bar that opens it: the sound toggle, the store page, the
// social page and the way back. The panel waits beside the screen, slides in over the menu as the bar slides
// away, and back out.
#include "ads/FacebookManager.h"
#include "ads/ShareManager.h"
#include "core/Miswired.h"
#include "engine/Animator.h"
#include "platform/Phone.h"
#include "screens/ScreenObjects.h"
#include "screens/UIManager.h"
#include "services/SoundManager.h"

using screen::show;
using ZuvedeviRarav::SoundManager;

void screen::showSoundFaces(nf::ObjectHandle soundOn, std::string_view onWhat, nf::ObjectHandle soundOff,
                            std::string_view offWhat) {
    const SoundManager* sound = requiredInstance(SoundManager::Instance);
    if (!sound) return;
    const bool muted = sound->IsMuted();
    show(soundOn, onWhat, !muted);
    show(soundOff, offWhat, muted);
}

void UIManager::UpdateMuteButtons() {
    screen::showSoundFaces(soundOnBtn, "UIManager.soundOnBtn", soundOffBtn, "UIManager.soundOffBtn");
}

void UIManager::ToggleSound() {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->ToggleMute();
}

// The browser opens beside the game, or in a tab behind it: the player is told that something is on its way.
void UIManager::RateAppBtn() {
    if (auto* share = requiredInstance(ZuvedeviRarav::ShareManager::Instance)) nf::phone::openUrl(share->AppUrl());
    ShowToast("Opening the store page");
}

// This build has no community page to open.
void UIManager::FacebookBtn() {
    if (auto* facebook = requiredInstance(ZuvedeviRarav::FacebookManager::Instance)) facebook->FacebookShare();
    ShowToast("Community page coming soon");
}

void UIManager::SettingBtn() {
    if (nf::Animator* panel = required(settingUIAnim.get(), "UIManager.settingUIAnim")) panel->play(settingUI_Show);
    if (nf::Animator* bar = required(servicesUIAnim.get(), "UIManager.servicesUIAnim")) bar->play(servicesUI_Hide);
}

void UIManager::BackBtn() {
    if (nf::Animator* panel = required(settingUIAnim.get(), "UIManager.settingUIAnim")) panel->play(settingUi_Hide);
    if (nf::Animator* bar = required(servicesUIAnim.get(), "UIManager.servicesUIAnim")) bar->play(servicesUI_Show);
}

bool UIManager::SettingsShown() const {
    const nf::Animator* panel = required(settingUIAnim.get(), "UIManager.settingUIAnim");
    return panel && panel->isActiveAndEnabled() && panel->clipName() == settingUI_Show;
}
