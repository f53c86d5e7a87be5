// The screen-space user interface: draws the shown labels and images after the world in hierarchy order, in
// reference pixels that the letterbox maps to the window, and sees the pointer before the world does.
#pragma once
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"
#include "engine/ui/HierarchyOrder.h"

namespace nf {

class Component;
class GameObject;
class Gamepads;
class Input;
class Keyboard;
class Renderer;
class UiButton;
class UiGraphic;
class UiImage;
class UiLabel;
class UiRawImage;
class UiShortcut;

// A press selects the topmost raycast target under it (or the button it belongs to) and a press on no element
// clears the selection; a button clicks when the press that began on it is released over it, still usable.
class Canvas {
public:
    // The canvas draws in this user-interface pass, after the world; other passes may go over it.
    static constexpr int uiPassOrder = 0;

    static Canvas& current();

    explicit Canvas(Renderer& renderer);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Called by the runtime once the input has this frame's events, before any game code: clicks asked for
    // by click(), then this frame's press, hold and release.
    void routePointer(const Input& input);
    // Called right after routePointer: each key or gamepad button pressed this frame clicks the buttons it is a
    // shortcut of, those that a tap in their middle would click as the frame began.
    void routeShortcuts(const Keyboard& keyboard, const Gamepads& pads);

    // The element the last press selected; nullptr after a press on no element, or once it is destroyed.
    GameObject* selected() const { return selected_.get(); }
    // A raycast target lies under the pointer this frame.
    bool pointerOverUi() const { return pointerOverUi_; }
    // The latest press began on an element: game code that drags by the pointer leaves such a press alone.
    bool pressStartedOnUi() const { return pressStartedOnUi_; }

    // The first usable button (in creation order) on an object of this name; nullptr if there is none.
    UiButton* findButton(std::string_view objectName);
    // Clicks the button at the start of the next frame's pointer routing, as a tap released there would,
    // if it is still usable then. Scripts press buttons this way, whatever covers them, unless a modal is shown.
    void click(UiButton& button);
    // While this object is shown, only the buttons inside it can be found and clicked by name.
    void setModal(ObjectHandle object) { modal_ = object; }
    bool modalShown() const {
        const GameObject* modal = modal_.get();
        return modal && modal->activeInHierarchy();
    }

private:
    struct Shown {
        Component* component;
        UiGraphic* graphic;
        HierarchyOrder::Key key;
    };

    void draw(Renderer& renderer);
    // Every shown graphic that has a rectangle, in drawing order.
    void collect();
    template <class T>
    void collectEach(std::vector<T*>& scratch);
    // While the renderer prepares: what drawing every graphic, shown or not, would need.
    void prepare(Renderer& renderer);
    template <class T>
    void prepareEach(Renderer& renderer, std::vector<T*>& scratch);
    // The object of the topmost raycast target at a screen point, or nullptr.
    GameObject* hitAt(Vec2 point) const;
    static UiButton* buttonOf(GameObject* hit);
    // Outside a shown modal, a button is out of reach of clicks by name.
    bool reachable(const UiButton& button) const;
    void runQueuedClicks();
    // A tap in the middle of this button would reach it now: nothing covers it.
    bool tapReaches(UiButton& button) const;

    Renderer& renderer_;
    int pass_;
    std::vector<UiImage*> images_;
    std::vector<UiRawImage*> rawImages_;
    std::vector<UiLabel*> labels_;
    std::vector<UiButton*> buttons_;
    std::vector<UiShortcut*> shortcuts_;
    std::vector<Ref<UiButton>> shortcutClicks_;
    std::vector<Shown> shown_;
    HierarchyOrder order_;
    std::vector<Ref<UiButton>> clicks_;
    std::vector<Ref<UiButton>> clicking_;
    Ref<UiButton> pressed_;
    ObjectHandle selected_;
    ObjectHandle modal_;
    bool pointerOverUi_ = false;
    bool pressStartedOnUi_ = false;
};

}  // namespace nf
