// A tappable interface object: its click handler runs when a press that began on it is released over it.
// It shows its state by tinting the image on its own object: normal, pressed while held, dimmed when unusable.
#pragma once
#include <functional>

#include "engine/Color.h"
#include "engine/Component.h"

namespace nf {

class UiImage;

class UiButton : public Behaviour<UiButton> {
public:
    std::function<void()> onClick;
    // Read when the state changes (enable, press, release, usable flag).
    Color normalColor = Color::white;
    Color pressedColor = Color::bytes(200, 200, 200);
    Color disabledColor = Color::bytes(140, 140, 140, 200);

    UiButton() = default;
    // A clone keeps the settings and the handler, not the press in progress.
    UiButton(const UiButton& o);

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Shown (active in its hierarchy and enabled) and interactable: a tap would click it.
    bool usable() const { return isActiveAndEnabled() && interactable_; }
    // Held down with the pointer over it.
    bool pressed() const { return pressed_; }

    void onEnable() override;

private:
    friend class Canvas;
    void setPressed(bool pressed);
    // Runs the handler; one that throws is logged, not let out into the frame.
    void click();
    void showState();

    bool interactable_ = true;
    bool pressed_ = false;
    UiImage* image_ = nullptr;
};

}  // namespace nf
