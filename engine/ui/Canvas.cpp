/*
 * Draws the interface and turns pointer, key and gamepad presses into button clicks. Drawing and
 * hit testing share shown_, which collect() rebuilds and sorts from bottom to top: draw() walks it
 * forwards, hitAt() backwards. routePointer() collects before it tests, and routeShortcuts() tests
 * against the list left there, so it has to come second. Handlers may destroy or hide buttons, so
 * those waiting for a click are held as Ref and checked again just before it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/CurrentInstance.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShortcut.h"

namespace nf {

Canvas& Canvas::current() { return CurrentInstance<Canvas>::get(); }

Canvas::Canvas(Renderer& renderer) : renderer_(renderer) {
    CurrentInstance<Canvas>::set(*this);
    pass_ = renderer_.addUiPass(uiPassOrder, [this](Renderer& r) { draw(r); });
    clicks_.reserve(4);
    clicking_.reserve(4);
    // Room for every graphic of a busy screen, so that a panel showing more of them allocates nothing.
    constexpr std::size_t graphicsAtOnce = 512;
    images_.reserve(graphicsAtOnce);
    rawImages_.reserve(graphicsAtOnce);
    labels_.reserve(graphicsAtOnce);
    shown_.reserve(graphicsAtOnce);
    order_.reserve(graphicsAtOnce);
}

Canvas::~Canvas() {
    // The pass's callback holds this, so it has to go before the canvas does.
    renderer_.removeUiPass(pass_);
    CurrentInstance<Canvas>::clear(*this);
}

template <class T>
void Canvas::collectEach(std::vector<T*>& scratch) {
    scratch.clear();
    World::current().findAll(scratch);
    // The graphic goes in twice, as its Component base for the object and as its UiGraphic base
    // for drawing. One without a rectangle is left out, which lets draw() and hitAt() use layout()
    // unchecked.
    for (T* graphic : scratch)
        if (graphic->layout(*graphic)) shown_.push_back({graphic, graphic, order_.add(*graphic)});
}

void Canvas::collect() {
    shown_.clear();
    // Keys are offsets into order_'s buffer, so it is emptied together with the list that holds
    // them.
    order_.clear();
    if (!World::currentOrNull()) return;
    collectEach(images_);
    collectEach(rawImages_);
    collectEach(labels_);
    std::sort(shown_.begin(), shown_.end(),
              [this](const Shown& a, const Shown& b) { return order_.before(a.key, b.key); });
}

template <class T>
void Canvas::prepareEach(Renderer& renderer, std::vector<T*>& scratch) {
    scratch.clear();
    World::current().findAllLive(scratch);
    for (T* graphic : scratch)
        if (const UiRect* rect = graphic->layout(*graphic)) graphic->draw(renderer, rect->placement());
}

void Canvas::prepare(Renderer& renderer) {
    // Shown or not, only the interface's small pictures are made ready.
    if (!World::currentOrNull() || renderer.preparing() != Renderer::Preparing::Small) return;
    prepareEach(renderer, images_);
    prepareEach(renderer, rawImages_);
    prepareEach(renderer, labels_);
}

void Canvas::draw(Renderer& renderer) {
    // Preparing returns before collect(), so the list that presses are tested against stays as it
    // was.
    if (renderer.preparing() != Renderer::Preparing::No) {
        prepare(renderer);
        return;
    }
    collect();
    for (const Shown& s : shown_) s.graphic->draw(renderer, s.graphic->layout(*s.component)->placement());
}

GameObject* Canvas::hitAt(Vec2 point) const {
    for (auto s = shown_.rbegin(); s != shown_.rend(); ++s)
        if (s->graphic->raycastTarget && s->graphic->layout(*s->component)->screenRect().contains(point))
            return &s->component->gameObject();
    return nullptr;
}

// A press goes to the nearest button on the hit object or above it, as a tap on a button's icon clicks it.
UiButton* Canvas::buttonOf(GameObject* hit) {
    // A button that is shown but not interactable still ends the climb: it takes the press, which
    // then clicks nothing, rather than passing it to a button further up.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (UiButton* b = t->gameObject().getComponent<UiButton>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void Canvas::runQueuedClicks() {
    // Clicks asked for by these handlers wait for the next frame.
    clicking_.swap(clicks_);
    // Each is checked at its turn, as an earlier handler may have destroyed or disabled it, or
    // shown a modal over it.
    for (const Ref<UiButton>& ref : clicking_)
        if (UiButton* b = ref.get(); b && b->usable() && reachable(*b)) b->click();
    clicking_.clear();
}

void Canvas::routePointer(const Input& input) {
    // Queued clicks come first, so that the list collected next already reflects what their
    // handlers changed.
    runQueuedClicks();
    collect();
    GameObject* hit = hitAt(input.pointerPosition());
    pointerOverUi_ = hit != nullptr;
    UiButton* under = input.pointerPressed() || pressed_ ? buttonOf(hit) : nullptr;
    if (input.pointerPressed()) {
        pressStartedOnUi_ = hit != nullptr;
        selected_ = under ? under->gameObject().handle() : hit ? hit->handle() : ObjectHandle();
        // A press still in progress when a new one begins loses its pressed look here, without a
        // click.
        if (UiButton* old = pressed_.get()) old->setPressed(false);
        pressed_ = under;
    }
    UiButton* pressed = pressed_.get();
    if (!pressed) return;
    // Dragging off the button only drops its pressed look; coming back before the release restores
    // it, and the click still counts.
    pressed->setPressed(input.pointerHeld() && under == pressed);
    if (!input.pointerReleased()) return;
    // The press ends before the handler runs, wherever the pointer was released.
    pressed_ = {};
    if (under == pressed && pressed->usable()) pressed->click();
}

bool Canvas::tapReaches(UiButton& button) const {
    const UiRect* rect = button.gameObject().getComponent<UiRect>();
    // A hit on the button's own icon counts, since buttonOf() climbs from it; a raycast target of
    // another button over the middle does not.
    return rect && buttonOf(hitAt(rect->screenRect().center())) == &button;
}

void Canvas::routeShortcuts(const Keyboard& keyboard, const Gamepads& pads) {
    if (!keyboard.anyPressed() && !pads.anyPressed()) return;
    World* world = World::currentOrNull();
    if (!world) return;
    // Decided before any handler runs: a button that a handler shows (Resume, shown by Pause) waits for the
    // next press of the key, as a finger would.
    shortcuts_.clear();
    world->findAll(shortcuts_);
    shortcutClicks_.clear();
    for (UiShortcut* s : shortcuts_)
        if (UiButton* b = s->getComponent<UiButton>(); b && b->usable() && s->pressedNow(keyboard, pads) && reachable(*b) &&
            tapReaches(*b))
            shortcutClicks_.push_back(b);
    for (const Ref<UiButton>& ref : shortcutClicks_)
        if (UiButton* b = ref.get(); b && b->usable()) b->click();
}

UiButton* Canvas::findButton(std::string_view objectName) {
    buttons_.clear();
    if (World* world = World::currentOrNull()) world->findAll(buttons_);
    for (UiButton* b : buttons_)
        if (b->usable() && b->gameObject().name() == objectName && reachable(*b)) return b;
    return nullptr;
}

bool Canvas::reachable(const UiButton& button) const {
    const GameObject* modal = modal_.get();
    // A modal that is hidden or destroyed restricts nothing.
    if (!modal || !modal->activeInHierarchy()) return true;
    for (const Transform* t = &button.gameObject().transform(); t; t = t->parent())
        if (&t->gameObject() == modal) return true;
    return false;
}

void Canvas::click(UiButton& button) { clicks_.push_back(&button); }

}  // namespace nf
