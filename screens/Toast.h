// A short notice over the screen that says what a button did when nothing else on the screen shows it: it
// fades in, stays a moment and fades out. A newer notice replaces the one shown. It takes no presses.
#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class Animator;
class UiLabel;
}  // namespace nf

class Toast : public nf::Behaviour<Toast> {
public:
    // The name of the clip both animators hold: the whole life of a notice, from fading in to gone.
    static constexpr std::string_view clip = "toast";

    // Set by the scene: the words, and the fades of the backdrop (on this object) and of the words.
    nf::Ref<nf::UiLabel> label;
    nf::Ref<nf::Animator> backdropFade;
    nf::Ref<nf::Animator> wordsFade;
    // The words' size, made smaller for a text wider than the notice.
    float textSize = 40;

    void Show(std::string_view text);
    // The notice on the screen now; empty when none is shown.
    std::string_view Shown() const;
};
