#include "screens/NewBestCelebration.h"

#include "engine/Animator.h"
#include "services/SoundManager.h"

void NewBestCelebration::Celebrate() {
    if (nf::Animator* w = words.get()) w->play(clip);
    for (const nf::Ref<nf::Animator>& sparkle : sparkles)
        if (nf::Animator* s = sparkle.get()) s->play(clip);
    if (auto* sound = ZuvedeviRarav::SoundManager::Instance.get()) sound->PlaySound(sound->rewarded);
}
