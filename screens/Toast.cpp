#include "screens/Toast.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

void Toast::Show(std::string_view text) {
    gameObject().setActive(true);
    if (nf::UiLabel* words = label.get()) {
        words->setText(text);
        words->setSize(textSize);
        // A long path in the text must not run over the notice's edges.
        const nf::UiRect* box = words->getComponent<nf::UiRect>();
        const float room = box ? box->sizeDelta.x : 0;
        const float width = words->textWidth();
        if (room > 0 && width > room) words->setSize(std::max(1.0f, textSize * room / width));
    }
    if (nf::Animator* fade = wordsFade.get()) fade->play(clip);
    if (nf::Animator* fade = backdropFade.get()) fade->play(clip, [this] { gameObject().setActive(false); });
}

std::string_view Toast::Shown() const {
    const nf::UiLabel* words = label.get();
    return words && gameObject().activeInHierarchy() ? std::string_view(words->text()) : std::string_view();
}
