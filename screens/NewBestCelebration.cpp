/*
 * Starts the clips of the words and the sparkles together with the reward sound, passing over any
 * that is missing.
 */
#include "screens/NewBestCelebration.h"

#include "core/Miswired.h"
#include "engine/Animator.h"
#include "services/SoundManager.h"

void NewBestCelebration::Celebrate() {
    if (nf::Animator* w = required(words.get(), "NewBestCelebration.words")) w->play(clip);
    for (const nf::Ref<nf::Animator>& sparkle : sparkles)
        if (nf::Animator* s = required(sparkle.get(), "NewBestCelebration.sparkles")) s->play(clip);
    // Without a sound service the celebration plays silently.
    if (auto* sound = ZuvedeviRarav::SoundManager::Instance.get()) sound->PlaySound(sound->rewarded);
}
