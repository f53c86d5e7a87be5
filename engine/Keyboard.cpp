/*
 * Queues key changes and applies them once per frame, in order, to the held, pressed and released
 * sets. A release that would hide a press from the same frame is put off through releaseNextFrame_
 * to the next beginFrame.
 */
#include "engine/Keyboard.h"

#include <SDL.h>

#include <string>

#include "engine/CurrentInstance.h"

namespace nf {

static_assert(int(Key::A) == SDL_SCANCODE_A && int(Key::D) == SDL_SCANCODE_D && int(Key::M) == SDL_SCANCODE_M &&
              int(Key::P) == SDL_SCANCODE_P && int(Key::S) == SDL_SCANCODE_S && int(Key::W) == SDL_SCANCODE_W);
static_assert(int(Key::Num1) == SDL_SCANCODE_1 && int(Key::Num2) == SDL_SCANCODE_2 && int(Key::Num3) == SDL_SCANCODE_3);
static_assert(int(Key::Return) == SDL_SCANCODE_RETURN && int(Key::Escape) == SDL_SCANCODE_ESCAPE &&
              int(Key::Space) == SDL_SCANCODE_SPACE && int(Key::F11) == SDL_SCANCODE_F11);
static_assert(int(Key::Right) == SDL_SCANCODE_RIGHT && int(Key::Left) == SDL_SCANCODE_LEFT &&
              int(Key::Down) == SDL_SCANCODE_DOWN && int(Key::Up) == SDL_SCANCODE_UP &&
              int(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
// index() masks with keyCount - 1, so a larger scancode would fold onto another key.
static_assert(SDL_NUM_SCANCODES <= Keyboard::keyCount);

Keyboard& Keyboard::current() { return CurrentInstance<Keyboard>::get(); }

Keyboard::Keyboard() {
    CurrentInstance<Keyboard>::set(*this);
    queued_.reserve(16);
}

Keyboard::~Keyboard() {
    CurrentInstance<Keyboard>::clear(*this);
}

std::optional<Key> Keyboard::fromName(std::string_view name) {
    SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return Key(int(code));
}

bool Keyboard::handleSdlEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    // Auto-repeat is the desktop typing aid, not a new press.
    if (e.key.repeat) return true;
    queued_.push_back({int(e.key.keysym.scancode) & (keyCount - 1), e.type == SDL_KEYDOWN});
    return true;
}

void Keyboard::releaseAll() {
    // Goes through the queue, so these releases follow changes already waiting and show up as
    // ordinary edges.
    for (int k = 0; k < keyCount; ++k)
        if (held_[k]) queued_.push_back({k, false});
}

void Keyboard::beginFrame() {
    pressed_.reset();
    // Releases put off from the last frame come first, so a new press of the same key in this
    // batch finds it up and counts.
    released_ = releaseNextFrame_;
    held_ &= ~releaseNextFrame_;
    releaseNextFrame_.reset();
    for (const Change& c : queued_) {
        if (c.down) {
            if (!held_[c.key]) pressed_[c.key] = true;
            held_[c.key] = true;
            // Down, up, down in one batch ends with the key down, so the put-off release is
            // cancelled and one press shows.
            releaseNextFrame_[c.key] = false;
        } else if (held_[c.key]) {
            // For a tap, this frame shows pressed and held; the next shows released and no longer
            // held. A key held since an earlier frame comes up at once.
            if (pressed_[c.key])
                releaseNextFrame_[c.key] = true;
            else {
                held_[c.key] = false;
                released_[c.key] = true;
            }
        }
    }
    queued_.clear();
}

}  // namespace nf
