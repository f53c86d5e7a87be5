/*
 * Lays out one copy of each character in a row, lets the player drag it sideways, snaps the
 * nearest copy to the centre and offers that one for unlocking or selection. The DisplayCopy
 * entries hold the true position, scale, depth and yaw; dragging, snapping and turning change
 * those, and ShowCopy alone carries them over to the scene objects. currentCharacter indexes the
 * centred entry and is negative when there is none. Snap and the two turning routines run across
 * frames, so each is stopped through its handle before another of its kind starts.
 */
#include "screens/CharacterScroller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Miswired.h"
#include "core/SingleInstance.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MathUtil.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "screens/CharacterInfo.h"
#include "screens/CharacterManager.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;

namespace {

// Drawing orders of the row: the centred copy, the only one with depth, in front of its neighbours.
constexpr int rowOrder = 0;
constexpr int frontOrder = 1;

// Takes a pointer to a SoundManager member, so callers can name a sound without holding the
// instance; without an instance nothing plays.
void playSound(SoundManager::Sound SoundManager::*which) {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->*which);
}

// Switches the component's whole game object, not just the component.
template <class T>
void show(const nf::Ref<T>& component, std::string_view what, bool shown) {
    if (T* c = required(component.get(), what)) c->gameObject().setActive(shown);
}

void show(nf::ObjectHandle object, std::string_view what, bool shown) {
    if (nf::GameObject* o = required(object.get(), what)) o->setActive(shown);
}

// Without a coin manager the balance reads as 0.
int balance() {
    const CoinManager* coins = requiredInstance(CoinManager::Instance);
    return coins ? coins->Coins() : 0;
}

// Goes through the copy's info each time, so a copy whose info is gone yields null rather than a
// stale sprite.
nf::SpriteRenderer* spriteOf(const CharacterScroller::DisplayCopy& copy) {
    CharacterInfo* info = copy.info.get();
    return info ? info->getComponent<nf::SpriteRenderer>() : nullptr;
}

}  // namespace

void CharacterScroller::awake() {
    ClaimInstance(Instance, *this, InstancePolicy::NewerReplacesOlder);
}

void CharacterScroller::onDestroy() {
    ReleaseInstance(Instance, *this);
}

// Asks the scheduler about the handle, so no flag has to be reset when Snap finishes or is stopped
// midway.
bool CharacterScroller::Snapping() const { return nf::World::current().routines().running(snapping_); }

// ---- layout --------------------------------------------------------------------------------------

void CharacterScroller::start() {
    const CharacterManager* manager = requiredInstance(CharacterManager::Instance);
    const std::vector<const nf::GameObject*> none;
    const auto& characters = manager ? manager->characters : none;
    const int n = int(characters.size());
    // A missing manager counts as an empty list and ends here with the row empty. Past this point
    // manager is not null and n is at least 1, which the clamp to 0..n - 1 depends on.
    if (n == 0) {
        nf::Log::warn("character screen: there are no characters to show");
        show(unlockButton, "CharacterScroller.unlockButton", false);
        show(selectButon, "CharacterScroller.selectButon", false);
        show(characterPriceUI, "CharacterScroller.characterPriceUI", false);
        return;
    }
    // The stored choice may name a character that is gone; the row shows the nearest one, the store keeps it.
    const int s = std::clamp(manager->SelectedIndex(), 0, n - 1);
    nf::World& world = nf::World::current();
    listCharacter.reserve(characters.size());
    for (int i = 0; i < n; ++i) {
        nf::GameObject& o = world.instantiate(*characters[i], characterPosition);
        DisplayCopy copy;
        copy.info = o.getComponent<CharacterInfo>();
        if (CharacterInfo* info = copy.info.get()) info->characterSequenceNumber = i;
        // Places the chosen character on the centre and the others around it: with s = 2,
        // character 0 stands two spacings to the left and character 3 one to the right.
        copy.position = characterPosition + nf::Vec2{spaceBetweenCharacters * float(i - s), 0};
        if (nf::SpriteRenderer* sprite = o.getComponent<nf::SpriteRenderer>())
            sprite->color = copy.info && copy.info->IsUnlocked() ? nf::Color::white : lockedColor;
        listCharacter.push_back(copy);
    }
    currentCharacter = s;
    // Differs from any valid index, so the first update shows the offer.
    lastCurrentCharacter = -1;
    // The same scale MoveAndScaleCharacter works out at distance 0, so the centred copy does not
    // change size when the row first starts to move.
    DisplayCopy& centred = listCharacter[std::size_t(s)];
    centred.scale = nf::Vec2{1, 1} * maxCharacterScale;
    centred.z += movingAmount;
    for (const DisplayCopy& copy : listCharacter) ShowCopy(copy);
}

// Moves one copy by dx, then derives size and depth from its distance to the centre. With a
// spacing of 4, half is 2; a copy 0.5 away gets f = 0.75, three quarters of the way from the
// smallest to the largest scale. At distance half f would reach 0, so the two branches meet
// without a jump. Neighbours stand a full spacing apart, so no two copies are raised at once.
void CharacterScroller::MoveAndScaleCharacter(DisplayCopy& copy, float dx) {
    copy.position.x += dx;
    const float d = std::fabs(copy.position.x - characterPosition.x);
    const float half = spaceBetweenCharacters * 0.5f;
    if (d < half) {
        const float f = 1 - d / half;
        copy.scale = nf::Vec2{1, 1} * (minCharacterScale + (maxCharacterScale - minCharacterScale) * f);
        copy.z = f * movingAmount;
    } else {
        copy.scale = nf::Vec2{1, 1} * minCharacterScale;
        copy.z = 0;
    }
    ShowCopy(copy);
}

// The runtime draws flat pictures, so depth shows as height and as drawing order.
void CharacterScroller::ShowCopy(const DisplayCopy& copy) {
    CharacterInfo* info = copy.info.get();
    if (!info) return;
    // The lift goes only to the transform; copy.position keeps the row's own height, so repeated
    // calls do not add it up.
    nf::Transform& t = info->transform();
    t.setPosition({copy.position.x, copy.position.y + copy.z * liftPerDepth});
    // Turned edge-on the picture narrows to nothing; turned past that it shows its other side, mirrored.
    const float facing = std::cos(nf::toRadians(copy.yaw));
    // A yaw of 60 degrees gives half the width; 180 gives the full width with the picture flipped.
    t.setLocalScale({copy.scale.x * std::fabs(facing), copy.scale.y});
    if (nf::SpriteRenderer* sprite = spriteOf(copy)) {
        sprite->sortingOrder = copy.z > 0 ? frontOrder : rowOrder;
        sprite->flipX = facing < 0;
    }
}

void CharacterScroller::MoveRow(float dx) {
    for (DisplayCopy& copy : listCharacter) MoveAndScaleCharacter(copy, dx);
}

// Returns -1 for an empty row. The strict comparison keeps the earlier copy on a tie: distances 3,
// 1, 1 give index 1.
int CharacterScroller::GetNearestCharacter() const {
    int nearest = -1;
    float best = 0;
    for (std::size_t i = 0; i < listCharacter.size(); ++i) {
        const float d = std::fabs(listCharacter[i].position.x - characterPosition.x);
        if (nearest < 0 || d < best) nearest = int(i), best = d;
    }
    return nearest;
}

// ---- the frame -----------------------------------------------------------------------------------

void CharacterScroller::update() {
    // Comes first because a release may change currentCharacter, and the labels and the offer
    // below must describe the new one in the same frame.
    FollowPointer();
    if (nf::UiLabel* coins = required(totalCoinsTxt.get(), "CharacterScroller.totalCoinsTxt"))
        coins->setNumber(balance());
    const CharacterInfo* centred =
        currentCharacter >= 0 ? listCharacter[std::size_t(currentCharacter)].info.get() : nullptr;
    // Only a free or missing character hides the price; one already bought still shows it.
    if (!centred || centred->isFree) {
        show(characterPriceUI, "CharacterScroller.characterPriceUI", false);
    } else {
        show(characterPriceUI, "CharacterScroller.characterPriceUI", true);
        if (nf::UiLabel* price = required(characterPriceTxt.get(), "CharacterScroller.characterPriceTxt"))
            price->setNumber(centred->characterPrice);
    }
    if (nf::UiLabel* name = required(characterNameTxt.get(), "CharacterScroller.characterNameTxt"))
        name->setText(centred ? centred->characterName : std::string());
    // Both indexes are written when a drag ends. After a drag from 2 to 3 they differ, so the
    // offer is worked out again every frame, following the balance, until a drag ends on the
    // character it began with.
    if (currentCharacter != lastCurrentCharacter) ShowOffer();
}

void CharacterScroller::FollowPointer() {
    const nf::Input& input = nf::Input::current();
    if (input.pointerPressed()) {
        isMoving = false;
        // Remembered for the whole press, so a finger that went down on a button neither drags the
        // row nor counts as a tap after sliding off it.
        pressOnInterface_ = nf::Canvas::current().pressStartedOnUi();
        firstPos = input.pointerPosition();
        firstTime = nf::clock().gameTime;
    } else if (input.pointerHeld() && !pressOnInterface_) {
        currentPos = input.pointerPosition();
        currentTime = nf::clock().gameTime;
        const float dx = std::fabs(firstPos.x - currentPos.x);
        // Small movements add up against the same reference point until they pass the threshold; with no game
        // time since that point (paused) there is no speed to move by.
        if (dx >= thresholdX && currentTime > firstTime) {
            // From here the press is a drag. A running snap must stop, or both would move the row;
            // the turn back may run alongside, since it changes only the yaw while MoveRow changes
            // position, scale and depth.
            isMoving = true;
            if (isCurrentCharRotating) StopRotation(true);
            stopRoutine(snapping_);
            const float direction = firstPos.x - currentPos.x >= 0 ? -1.0f : 1.0f;
            // Screen distance over the time since the reference point: 30 in 0.02 s is 1500, which
            // in a 0.02 s frame moves the row by 3 times scrollingSpeed.
            const float speed = dx / float(currentTime - firstTime);
            MoveRow(direction * (speed / 10) * scrollingSpeed * nf::Time::deltaTime());
            firstPos = currentPos;
            firstTime = currentTime;
        }
    }
    // Must stay ahead of the block below, which clears isMoving: the other way round, the end of a
    // drag could pass for a tap.
    if (input.pointerReleased() && !isMoving && !pressOnInterface_ && TappedCentredCharacter(input.pointerPosition()))
        StartRotation();
    if (input.pointerReleased() && isMoving) {
        isMoving = false;
        lastCurrentCharacter = currentCharacter;
        // Set before the snap starts, because Snap reads currentCharacter for its last step. A
        // copy 1.5 right of the centre gives a distance of -1.5, which slides the row left.
        currentCharacter = GetNearestCharacter();
        if (currentCharacter >= 0)
            StartSnap(characterPosition.x - listCharacter[std::size_t(currentCharacter)].position.x);
    }
}

// Unlock for a locked character the balance covers (equal is enough), Select for one already unlocked.
void CharacterScroller::ShowOffer() {
    const CharacterInfo* centred =
        currentCharacter >= 0 ? listCharacter[std::size_t(currentCharacter)].info.get() : nullptr;
    if (!centred) return;
    if (centred->IsUnlocked()) {
        show(unlockButton, "CharacterScroller.unlockButton", false);
        show(selectButon, "CharacterScroller.selectButon", true);
        return;
    }
    show(selectButon, "CharacterScroller.selectButon", false);
    // A locked character the balance does not cover gets neither button.
    const bool affordable = balance() >= centred->characterPrice;
    show(unlockButton, "CharacterScroller.unlockButton", affordable);
    if (nf::UiButton* unlock = required(unlockButton.get(), "CharacterScroller.unlockButton"))
        unlock->setInteractable(affordable);
}

// ---- the snap ------------------------------------------------------------------------------------

void CharacterScroller::StartSnap(float distance) {
    stopRoutine(snapping_);
    snapping_ = startRoutine(Snap(distance));
}

// Slides the row at constant speed; the last step takes exactly what is left and puts the centred copy on the
// centre itself, so that rounding over many steps never leaves it beside it.
nf::Routine CharacterScroller::Snap(float distance) {
    playSound(&SoundManager::tick);
    const float total = std::fabs(distance);
    if (total == 0) co_return;
    const float sign = distance > 0 ? 1.0f : -1.0f;
    float moved = 0;
    while (moved < total) {
        const float left = total - moved;
        // The slide takes about snappingTime seconds whatever the distance; a time of zero or less
        // covers it in one step. With total 3, snappingTime 0.5 and frames of 0.2 s, the steps are
        // 1.2, 1.2 and then the remaining 0.6.
        const float step = snappingTime > 0 ? total / snappingTime * nf::Time::deltaTime() : left;
        if (step >= left) {
            DisplayCopy& centred = listCharacter[std::size_t(currentCharacter)];
            MoveRow(characterPosition.x - centred.position.x);
            centred.position.x = characterPosition.x;
            // A move by 0 that only recomputes scale and depth for the position just assigned.
            MoveAndScaleCharacter(centred, 0);
            co_return;
        }
        MoveRow(sign * step);
        moved += step;
        co_await nf::nextFrame();
    }
}

// ---- the turn -----------------------------------------------------------------------------------

bool CharacterScroller::TappedCentredCharacter(nf::Vec2 screenPoint) const {
    const nf::Camera* camera = nf::Camera::main();
    if (currentCharacter < 0 || !camera) return false;
    const nf::SpriteRenderer* sprite = spriteOf(listCharacter[std::size_t(currentCharacter)]);
    return sprite && sprite->bounds().contains(camera->screenToWorld(screenPoint));
}

void CharacterScroller::StartRotation() {
    if (currentCharacter < 0) return;
    // Rotate and ResetRotation share this handle, so stopping it ends either one and a single
    // routine at most turns a copy.
    stopRoutine(rotateCR);
    // Another copy caught turning back faces the player at once rather than stay half turned.
    if (rotating_ >= 0 && rotating_ != currentCharacter) {
        listCharacter[std::size_t(rotating_)].yaw = 0;
        ShowCopy(listCharacter[std::size_t(rotating_)]);
    }
    rotating_ = currentCharacter;
    isCurrentCharRotating = true;
    // Rotate goes on from the present yaw, so a tap during the turn back does not make the picture
    // jump.
    rotateCR = startRoutine(Rotate(currentCharacter));
}

void CharacterScroller::StopRotation(bool reset) {
    stopRoutine(rotateCR);
    isCurrentCharRotating = false;
    // rotating_ keeps its index after the stop, so that StartRotation can still find a copy caught
    // half turned.
    if (reset && rotating_ >= 0) rotateCR = startRoutine(ResetRotation(rotating_));
}

nf::Routine CharacterScroller::Rotate(int index) {
    // This reference is held across frames, so listCharacter must not be resized while a turn
    // runs.
    DisplayCopy& copy = listCharacter[std::size_t(index)];
    while (true) {
        // Kept within one round: 350 plus 20 becomes 10. The loop has no end of its own and runs
        // until its handle is stopped.
        copy.yaw = std::fmod(copy.yaw + rotatingSpeed * nf::Time::deltaTime(), 360.0f);
        ShowCopy(copy);
        co_await nf::nextFrame();
    }
}

// Back the way it came, from where the turn stood within one round, at 180 degrees a second.
nf::Routine CharacterScroller::ResetRotation(int index) {
    DisplayCopy& copy = listCharacter[std::size_t(index)];
    float start = std::fmod(copy.yaw, 360.0f);
    if (start < 0) start += 360;
    // From 270 degrees the way back takes 1.5 s, and after 0.5 s the yaw is 180. A start of 0
    // gives duration 0, which skips the loop and with it the division by duration.
    const float duration = start / 180;
    for (float t = 0; t < duration; t += nf::Time::deltaTime()) {
        copy.yaw = start * (1 - t / duration);
        ShowCopy(copy);
        co_await nf::nextFrame();
    }
    // The loop ends before t / duration reaches 1, so the exact front view is set here.
    copy.yaw = 0;
    ShowCopy(copy);
}

// ---- buttons -------------------------------------------------------------------------------------

void CharacterScroller::UnlockBtn() {
    if (currentCharacter < 0) return;
    const DisplayCopy& centred = listCharacter[std::size_t(currentCharacter)];
    CharacterInfo* info = centred.info.get();
    // Unlock checks the balance, pays and stores the flag; when it returns false the screen stays
    // as it was.
    if (!info || !info->Unlock()) return;
    if (nf::SpriteRenderer* sprite = spriteOf(centred)) sprite->color = unlockColor;
    // Swapped here directly, since update calls ShowOffer only while the two indexes differ.
    show(unlockButton, "CharacterScroller.unlockButton", false);
    show(selectButon, "CharacterScroller.selectButon", true);
    playSound(&SoundManager::unlock);
}

void CharacterScroller::SelectBtn() {
    playSound(&SoundManager::button);
    if (currentCharacter >= 0)
        if (CharacterManager* manager = requiredInstance(CharacterManager::Instance))
            if (const CharacterInfo* info = listCharacter[std::size_t(currentCharacter)].info.get())
                manager->SetSelectedIndex(info->characterSequenceNumber);
    // Leaves the screen even when there was no character to store.
    BackBtn();
}

void CharacterScroller::BackBtn() {
    playSound(&SoundManager::button);
    nf::World::current().loadScene("Gameplay");
}
