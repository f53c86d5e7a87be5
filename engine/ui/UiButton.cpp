#include "engine/ui/UiButton.h"

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/HookFailure.h"
#include "engine/ui/UiImage.h"

namespace nf {

// image_ stays null here, so the clone looks up its own image instead of tinting the original's.
UiButton::UiButton(const UiButton& o)
    : Behaviour<UiButton>(o),
      onClick(o.onClick),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor),
      interactable_(o.interactable_) {}

void UiButton::setInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    showState();
}

void UiButton::onEnable() {
    pressed_ = false;
    showState();
}

void UiButton::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    showState();
}

void UiButton::showState() {
    if (!image_) image_ = getComponent<UiImage>();
    // Disabled outranks pressed: a held button that is switched off shows disabledColor.
    if (image_) image_->tint = !interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void UiButton::click() {
    if (!onClick) return;
    // Run from outside the button, since the handler may well give its button a new one; taken out rather than
    // copied, which would allocate in the frame of every press. The button's memory outlives the frame.
    std::function<void()> handler = std::move(onClick);
    onClick = nullptr;
    runLoggingFailure("the click handler", gameObject(), handler);
    if (!onClick) onClick = std::move(handler);
}

}  // namespace nf
