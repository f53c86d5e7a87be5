// The character button wears the chosen character: on the menu from the start, at game over, and after the
// choice changes while it is shown.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "screens/CharacterManager.h"
#include "tests/PlayScript.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class SelectedCharacterPictureTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The runtime starts without the game's scenes, and "Gameplay" must be known before it can
        // be loaded.
        registerScenes(world());
    }
    const SvgArt* shownArt() {
        GameObject* icon = world().findObject("characterBtn icon");
        EXPECT_NE(icon, nullptr);
        // EXPECT_NE does not end the function, so a missing icon is still handled here and yields
        // null.
        return icon ? icon->getComponent<UiImage>()->art() : nullptr;
    }
    const SvgArt* artOf(int character) {
        return CharacterManager::Instance->characters.at(character)->getComponent<SpriteRenderer>()->art();
    }
};

TEST_F(SelectedCharacterPictureTest, TheCharacterButtonShowsTheStoredChoiceOnTheMenuAndAtGameOver) {
    // Stored before the scene loads, so the menu has to pick it up from the store.
    runtime->store.setInt(CharacterManager::Selected_Character_Key, 2);
    world().loadSceneNow("Gameplay");
    frames(1);
    ASSERT_GE(CharacterManager::Instance->characters.size(), 4u);
    // If the two pictures were the same, the stored choice could not be told from the first
    // character's.
    ASSERT_NE(artOf(2), artOf(0));
    EXPECT_EQ(shownArt(), artOf(2)) << "on the menu";

    CharacterManager::Instance->SetSelectedIndex(3);
    frames(1);
    EXPECT_EQ(shownArt(), artOf(3)) << "a change while shown";

    GameController::instance->PlaceRandomItem();
    frames(1);
    ASSERT_EQ(test::playScript(*runtime, "press playBtn\n"), "");
    CharacterManager::Instance->SetSelectedIndex(1);
    GameManager::Instance->GameOver();
    // 32 frames, a little over half a second, let the game-over screen bring the button back.
    frames(32);
    EXPECT_EQ(shownArt(), artOf(1)) << "at game over, after a change while the button was away";

    // The button wears character 1 at this point, so falling back to character 0 is a visible
    // change.
    CharacterManager::Instance->SetSelectedIndex(99);
    frames(1);
    EXPECT_EQ(shownArt(), artOf(0)) << "a choice that names no character wears the first";
}

}  // namespace
}  // namespace nf
