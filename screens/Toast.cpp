/*
 * Writes a notice's text, shrinks it to fit and plays one clip on two animators; the end of the
 * backdrop's clip hides the object, and Shown reads that active state.
 */
#include "screens/Toast.h"

#include <algorithm>

#include "core/Miswired.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

void Toast::Show(std::string_view text) {
    gameObject().setActive(true);
    if (nf::UiLabel* words = required(label.get(), "Toast.label")) {
        words->setText(text);
        // Undoes the shrinking for an earlier, longer notice before the width is measured.
        words->setSize(textSize);
        // A long path in the text must not run over the notice's edges.
        const nf::UiRect* box = words->getComponent<nf::UiRect>();
        const float room = box ? box->sizeDelta.x : 0;
        const float width = words->textWidth();
        // Width is taken to grow in step with size: at 40, a text 500 wide in a room of 400 gets
        // 32.
        if (room > 0 && width > room) words->setSize(std::max(1.0f, textSize * room / width));
    }
    if (nf::Animator* fade = required(wordsFade.get(), "Toast.wordsFade")) fade->play(clip);
    if (nf::Animator* fade = required(backdropFade.get(), "Toast.backdropFade"))
        fade->play(clip, [this] { gameObject().setActive(false); });
}

std::string_view Toast::Shown() const {
    const nf::UiLabel* words = required(label.get(), "Toast.label");
    return words && gameObject().activeInHierarchy() ? std::string_view(words->text()) : std::string_view();
}
