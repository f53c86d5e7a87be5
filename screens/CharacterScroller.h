// The character selection screen: the characters in a row that the player drags sideways, the nearest one
// snapped to the centre, enlarged and brought forward, with Unlock, Select and Back.
//
// - Copies are laid out spaceBetweenCharacters apart, the stored choice in the centre slot.
// - A drag moves the row only once the pointer has gone thresholdX pixels sideways, and never when the press
//   began on the interface; a step with no game time behind it (paused) moves nothing.
// - On release the nearest copy (the lower index on a tie) slides to the centre at constant speed and lands
//   exactly there; a new drag or a new snap stops the one running.
// - The row is flat: a copy's depth (movingAmount at the centre) is drawn as a lift and in front of the rest.
// - A tap on the centred character turns it about its upright axis, drawn as a narrowing and a mirroring
//   picture, until the next drag turns it back.
// - An empty list of characters leaves an empty row with only Back offered.
#pragma once
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"

class CharacterInfo;

namespace nf {
class UiButton;
class UiLabel;
}  // namespace nf

class CharacterScroller : public nf::Behaviour<CharacterScroller> {
public:
    // One character of the row: where it stands (x along the row, y up, z towards the player) and its scale.
    struct DisplayCopy {
        nf::Ref<CharacterInfo> info;
        nf::Vec2 position;
        float z = 0;
        nf::Vec2 scale{1, 1};
        float yaw = 0;  // degrees turned about the upright axis
    };

    static inline nf::Ref<CharacterScroller> Instance;

    float minCharacterScale = 1.0f;
    float maxCharacterScale = 1.5f;
    float spaceBetweenCharacters = 10.0f;
    float movingAmount = 2.0f;
    // Screen pixels the pointer must move sideways before the row follows.
    float thresholdX = 5.0f;
    // Degrees a second of the centred character's turn.
    float rotatingSpeed = 50.0f;
    float snappingTime = 0.3f;
    // Drag sensitivity, 0.1 to 1.
    float scrollingSpeed = 0.25f;
    nf::Color lockedColor{0, 0, 0, 1};
    nf::Color unlockColor{1, 1, 1, 1};
    // World units a copy is drawn higher per unit of depth.
    float liftPerDepth = 0.1f;

    nf::Ref<nf::UiLabel> totalCoinsTxt;
    nf::Ref<nf::UiLabel> characterPriceTxt;
    nf::ObjectHandle characterPriceUI;
    nf::Ref<nf::UiButton> selectButon;
    nf::Ref<nf::UiButton> unlockButton;
    // The centred character's name.
    nf::Ref<nf::UiLabel> characterNameTxt;

    // The centre slot, in world units.
    nf::Vec2 characterPosition{0, 2};

    const std::vector<DisplayCopy>& ListCharacter() const { return listCharacter; }
    // Index of the centred copy, or -1 with no characters.
    int CurrentCharacter() const { return currentCharacter; }
    bool Snapping() const;
    bool IsCurrentCharRotating() const { return isCurrentCharRotating; }

    // Button handlers.
    void UnlockBtn();
    void SelectBtn();
    void BackBtn();

    // Moves one copy along the row by dx and sizes and lifts it by its distance from the centre.
    void MoveAndScaleCharacter(DisplayCopy& copy, float dx);
    // The copy nearest the centre; the earlier one when two are as near. -1 with no copies.
    int GetNearestCharacter() const;
    // Turns the centred copy without end, replacing any turn (or turning back) under way.
    void StartRotation();
    // Ends the turn; with reset the copy turns back to facing the player at 180 degrees a second.
    void StopRotation(bool reset);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void FollowPointer();
    void MoveRow(float dx);
    void ShowCopy(const DisplayCopy& copy);
    void ShowOffer();
    void StartSnap(float distance);
    nf::Routine Snap(float distance);
    bool TappedCentredCharacter(nf::Vec2 screenPoint) const;
    nf::Routine Rotate(int index);
    nf::Routine ResetRotation(int index);

    std::vector<DisplayCopy> listCharacter;
    int currentCharacter = -1;
    int lastCurrentCharacter = -1;
    nf::Vec2 firstPos;
    nf::Vec2 currentPos;
    double firstTime = 0;
    double currentTime = 0;
    bool isMoving = false;
    // The current press began on a button or a panel: it is theirs, not the row's.
    bool pressOnInterface_ = false;
    nf::RoutineHandle snapping_;
    bool isCurrentCharRotating = false;
    // The turn or the turning back under way, and the copy it turns (-1 for none).
    nf::RoutineHandle rotateCR;
    int rotating_ = -1;
};
