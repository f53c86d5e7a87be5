/*
 * Plays the merge board through injected pointer events, direct draws and button clicks, then
 * checks the cells, the log, the sounds and the drawn picture. The fixture loads a small scene
 * whose cells are numbered from 0; tests fill cells with put(), act through pointer() or drag(),
 * and read the outcome with pieceIn(), usually against catalogue(). Picking a piece up empties its
 * cell and leaves a copy under the finger; the release merges it, moves it or sends it home, and
 * no copy may remain. Destroyed objects go at the end of a frame, so a frame has to pass before
 * active objects are counted.
 */
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "content/MergeBoardContent.h"
#include "content/PlayField.h"
#include "core/EventManager.h"
#include "engine/Camera.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/ScreenCapture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "merge/BoardDump.h"
#include "merge/Config.h"
#include "merge/GameController.h"
#include "merge/Item.h"
#include "merge/Ro360.h"
#include "merge/ItemInfo.h"
#include "merge/LevelMark.h"
#include "merge/PieceReturn.h"
#include "merge/Slot.h"
#include "merge/Utils.h"
#include "services/SoundManager.h"
#include "tests/RenderFixture.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Keeps the number sent with each event, and -1 where the payload is not an integer, so a wrong
// payload shows up in the list as clearly as a wrong number of events.
class Counter : public IEventListener {
public:
    void OnEvent(const std::string&, const EventData& data) override {
        const std::int32_t* value = eventInt(data);
        payloads.push_back(value ? *value : -1);
    }
    std::vector<int> payloads;
};

// The board on a scene of its own: a camera framing the play field as the game's does, the sound service,
// and nothing else that could catch the pointer.
class MergeBoard : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The preview listens for events and the draws send them, so the event manager is set up
        // before the scene that uses it is loaded.
        EventManager::Init();
        world().registerScene("MergeBoard", [](World& w) {
            w.create("Main Camera").addComponent<Camera>().orthographicSize = PlayField::cameraSize;
            GameObject& sound = w.create("SoundManager");
            sound.addComponent<AudioSource>();
            // The clips are loaded here so that the tests can compare what was played with the
            // merge and mergeFail clips.
            sound.addComponent<ZuvedeviRarav::SoundManager>().LoadClips();
            buildMergeBoard(w);
        });
        world().loadSceneNow("MergeBoard");
        frames(1);  // the board numbers its cells
    }

    GameController& board() { return *GameController::instance; }
    ZuvedeviRarav::SoundManager& sounds() { return *ZuvedeviRarav::SoundManager::Instance; }
    // The sounds asked for since the count was taken: how many, and the last one.
    struct Heard {
        std::uint64_t count;
        AudioClip last;
    };
    // The audio keeps a running total, so a test takes the total first and passes it in here. The
    // clip is the last one played at any time; it says something about the test only when the
    // count is above 0.
    Heard heardSince(std::uint64_t count) {
        return {runtime->audio.oneShotCount() - count, runtime->audio.lastOneShot().clip};
    }
    // There is no check for an unknown number: the id must lie between 0 and cellCount() - 1.
    Slot& cell(int id) { return *board().GetSlotById(id); }
    int cellCount() { return int(board().SlotDictionary().size()); }
    // Fills a cell without a draw, which is how a top-level piece gets onto the board, since draws
    // do not give one. Family and level index the loaded catalogue directly, so both must exist in
    // it.
    void put(int id, int family, int level) {
        cell(id).CreateItem(Utils::gameResources()[std::size_t(family)].items[std::size_t(level)].name, family, level);
    }
    // Empties only the cells that are full, then runs a frame so that the removed pieces are gone
    // before the next case counts what is active.
    void clearBoard() {
        for (auto& [id, slot] : board().SlotDictionary())
            if (slot->state == SlotState::Full) slot->ItemGrabbed();
        frames(1);
    }

    Vec2 screenAt(Vec2 world) { return Camera::main()->worldToScreen(world); }
    Vec2 centreOf(int id) { return cell(id).transform().position(); }
    // Takes a point in the world and sends it as a point on the screen. Each event gets a frame of
    // its own, so the board meets press, move and release one after another.
    void pointer(PointerEvent::Kind kind, Vec2 world) {
        runtime->input.inject({kind, screenAt(world)});
        frames(1);
    }
    // Press on one point, slide to the other over a few frames, let go there.
    void drag(Vec2 from, Vec2 to) {
        // The four moves land at a quarter, half, three quarters and the whole of the way, so the
        // finger is already on the drop point when it is let go.
        pointer(PointerEvent::Kind::Press, from);
        for (int step = 1; step <= 4; ++step) pointer(PointerEvent::Kind::Move, lerp(from, to, float(step) / 4));
        frames(20);  // held still: the copy catches up with the finger
        pointer(PointerEvent::Kind::Release, to);
        frames(1);  // destroyed objects go at the end of the frame
    }

    // Equality covers name, family and level together, so one comparison tells a wrong piece from
    // a wrong level.
    struct Piece {
        std::string name;
        int family;
        int level;
        bool operator==(const Piece&) const = default;
    };
    // A cell whose piece is being carried counts as empty here, which is how the tests see that a
    // piece was picked up.
    std::optional<Piece> pieceIn(int id) {
        Slot& s = cell(id);
        if (s.state != SlotState::Full) return std::nullopt;
        // In an item, index is the family and id is the level; neither is the number of a cell.
        return Piece{s.currentItem->itemName, s.currentItem->index, s.currentItem->id};
    }
    Piece catalogue(int family, int level) {
        return {Utils::gameResources()[std::size_t(family)].items[std::size_t(level)].name, family, level};
    }
    // The one cell a draw filled on an otherwise empty board, emptied again for the next draw.
    Piece takeDrawn() {
        // Returns the first piece it meets, so it needs a board with one piece at most. Taking the
        // piece off at once keeps a long series of draws from filling the board.
        for (auto& [id, slot] : board().SlotDictionary())
            if (auto piece = pieceIn(id)) {
                slot->ItemGrabbed();
                return *piece;
            }
        // This marks the test as failed but does not stop it, so the caller still gets an empty
        // piece back.
        ADD_FAILURE() << "the draw put nothing on the board";
        return {};
    }
};

TEST_F(MergeBoard, CellsAreNumberedInOrderAndEveryOneIsHitAtItsCentre) {
    ASSERT_EQ(cellCount(), 12);
    for (int id = 0; id < cellCount(); ++id) {
        EXPECT_EQ(cell(id).id, id);
        // The lookup must return the cell's own collider; another one lying over the centre would
        // be hit in its place.
        Collider* hit = runtime->physics.overlapPoint(centreOf(id));
        ASSERT_NE(hit, nullptr) << "cell " << id;
        EXPECT_EQ(hit->getComponent<Slot>(), &cell(id));
    }
    EXPECT_FALSE(board().AllSlotsOccupied());
}

TEST_F(MergeBoard, DroppingOnAnEqualPieceBelowTheTopLevelMergesOtherwiseThePieceGoesHome) {
    struct Case {
        const char* what;
        int family, level;              // the dragged piece
        int targetFamily, targetLevel;  // the piece it is dropped on
        bool merges;
    };
    // Levels run from 0 to 2. Two pieces of level 1 still merge into level 2, while two of level 2
    // have nowhere to go. A merge needs the same family and the same level, whichever of the two
    // is dragged.
    const Case cases[] = {
        {"two level-0 pieces", 0, 0, 0, 0, true},
        {"two level-1 pieces", 2, 1, 2, 1, true},
        {"two top-level pieces", 4, 2, 4, 2, false},
        {"equal levels, other names", 0, 0, 1, 0, false},
        {"one name, other levels", 3, 0, 3, 1, false},
        {"one name, other levels, the higher one dragged", 3, 1, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        put(1, c.family, c.level);
        put(6, c.targetFamily, c.targetLevel);
        Log::Capture log;
        drag(centreOf(1), centreOf(6));
        if (c.merges) {
            // The result appears in the cell dropped on, one level up: two level-0 pieces leave a
            // level-1 piece in cell 6 and nothing in cell 1.
            EXPECT_EQ(pieceIn(6), catalogue(c.family, c.level + 1));
            EXPECT_EQ(pieceIn(1), std::nullopt);
            EXPECT_EQ(log.count("merged success."), 1);
            // One active item means that both merged pieces are gone and only their result is
            // left.
            EXPECT_EQ(world().countActive<Item>(), 1);
        } else {
            EXPECT_EQ(pieceIn(1), catalogue(c.family, c.level));
            EXPECT_EQ(pieceIn(6), catalogue(c.targetFamily, c.targetLevel));
            EXPECT_EQ(log.count("merge fail."), 1);
            EXPECT_EQ(world().countActive<Item>(), 2);
        }
        // Whatever the outcome, nothing is carried any longer and the copy under the finger has
        // been removed.
        EXPECT_EQ(board().CarryingItem(), nullptr);
        EXPECT_EQ(world().countActive<ItemInfo>(), 0);
    }
}

TEST_F(MergeBoard, APieceDroppedOnAnEmptyCellMovesThere) {
    put(0, 1, 1);
    Log::Capture log;
    drag(centreOf(0), centreOf(11));
    EXPECT_EQ(pieceIn(11), catalogue(1, 1));
    EXPECT_EQ(pieceIn(0), std::nullopt);
    // The old cell must not keep the piece as a child, or its picture would stay behind in an
    // empty cell.
    EXPECT_EQ(cell(0).transform().childCount(), 0u);
    EXPECT_EQ(cell(11).currentItem->parentSlot.get(), &cell(11));
    // Both the success and the failure line contain this word, so its absence shows that the move
    // was not treated as a merge at all.
    EXPECT_FALSE(log.contains("merge"));
}

TEST_F(MergeBoard, ReleasesThatCannotLandPutThePieceBackInItsCell) {
    struct Case {
        const char* what;
        Vec2 releasedFromCentre;
    };
    const Case cases[] = {
        {"a tap without moving", {}},
        {"let go just inside its own cell's edge", {1.1f, -1.1f}},
        {"let go away from the board", {0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        put(5, 2, 0);
        Log::Capture log;
        // Press and release are sent apart, without drag(), so that the pick-up can be checked in
        // between. No move is sent either: the point of the release alone decides.
        pointer(PointerEvent::Kind::Press, centreOf(5));
        EXPECT_EQ(pieceIn(5), std::nullopt) << "picked up";
        ASSERT_NE(board().CarryingItem(), nullptr);
        pointer(PointerEvent::Kind::Release, centreOf(5) + c.releasedFromCentre);
        frames(1);
        EXPECT_EQ(pieceIn(5), catalogue(2, 0));
        EXPECT_EQ(board().CarryingItem(), nullptr);
        EXPECT_EQ(world().countActive<ItemInfo>(), 0);
        EXPECT_EQ(world().countActive<Item>(), 1);
        EXPECT_FALSE(log.contains("merge"));
    }
}

// A video that covers the board holds game time, and the board's frames with it: a finger let go meanwhile
// is never seen by the board, and the piece it carried must still come home, not vanish with its copy.
TEST_F(MergeBoard, APieceLetGoWhileTheBoardStoodStillGoesHome) {
    clearBoard();
    put(5, 2, 0);
    put(6, 3, 1);
    pointer(PointerEvent::Kind::Press, centreOf(5));
    ASSERT_NE(board().CarryingItem(), nullptr);
    // The finger is let go over cell 6 while time is held. Had the board seen that release, it
    // would have tried to merge with the piece there.
    runtime->clock.hold(TimeHold::Ad, true);
    pointer(PointerEvent::Kind::Move, centreOf(6));
    pointer(PointerEvent::Kind::Release, centreOf(6));
    frames(3);
    EXPECT_EQ(pieceIn(5), std::nullopt) << "nothing moves while time is held";
    runtime->clock.hold(TimeHold::Ad, false);
    frames(2);
    // Once time runs again the piece goes back to cell 5, not to where the finger was lifted, and
    // the piece in cell 6 is untouched.
    EXPECT_EQ(pieceIn(5), catalogue(2, 0));
    EXPECT_EQ(pieceIn(6), catalogue(3, 1));
    EXPECT_EQ(board().CarryingItem(), nullptr);
    EXPECT_EQ(world().countActive<ItemInfo>(), 0);
}

TEST_F(MergeBoard, TheDraggedCopyIsALittleLargerOnTopAndCatchesUpWithTheFinger) {
    put(0, 0, 0);
    pointer(PointerEvent::Kind::Press, centreOf(0));
    ItemInfo* copy = board().CarryingItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->itemName, catalogue(0, 0).name);
    EXPECT_EQ(copy->slotId, 0);
    EXPECT_NEAR(copy->transform().localScale().x, cell(0).transform().localScale().x * 1.1f, 1e-5);
    // Every other sprite in the scene must be drawn below the copy. The copy and its own children
    // are left out, because its level mark is drawn with it.
    int copyOrder = copy->getComponent<SpriteRenderer>()->sortingOrder;
    std::vector<SpriteRenderer*> drawn;
    world().findAll(drawn);
    for (SpriteRenderer* s : drawn)
        if (s->getComponent<ItemInfo>() == nullptr && s->transform().parent() != &copy->transform()) {
            EXPECT_LT(s->sortingOrder, copyOrder) << s->gameObject().name();
        }

    Vec2 target = centreOf(11);
    runtime->input.inject({PointerEvent::Kind::Move, screenAt(target)});
    frames(1);
    float afterOne = distance(copy->transform().position(), target);
    EXPECT_GT(afterOne, 0.0f) << "eases in rather than jumping";
    // One frame must cover more than a fifth of the way without arriving; four more must bring the
    // copy to within 0.0001 of the finger.
    EXPECT_LT(afterOne, distance(centreOf(0), target) * 0.8f) << "keeps up with the finger";
    frames(4);
    EXPECT_NEAR(distance(copy->transform().position(), target), 0.0f, 1e-4);
}

TEST_F(MergeBoard, APressThatBeganOnAButtonLeavesThePieceBeneathItAlone) {
    put(0, 3, 1);
    // The address is kept, not just the kind of piece, so that a piece taken away and replaced by
    // an equal one could be told apart.
    Item* before = cell(0).currentItem.get();
    GameObject& cover = world().create("cover");
    auto& rect = cover.addComponent<UiRect>();
    // With both anchors in the corner, the anchored position is measured from there, so the cell's
    // point on the screen can be used as it is.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.setAnchoredPosition(screenAt(centreOf(0)));
    rect.sizeDelta = {200, 200};
    cover.addComponent<UiImage>();
    cover.addComponent<UiButton>();
    pointer(PointerEvent::Kind::Press, centreOf(0));
    EXPECT_EQ(board().CarryingItem(), nullptr);
    pointer(PointerEvent::Kind::Release, centreOf(0));
    frames(1);
    EXPECT_EQ(board().CarryingItem(), nullptr);
    EXPECT_EQ(cell(0).currentItem.get(), before) << "the piece was never picked up";
}

TEST_F(MergeBoard, AFullBoardDrawsNothingButStillCounts) {
    // Each draw fills one empty cell, so as many draws as there are cells leave none free.
    for (int i = 0; i < cellCount(); ++i) board().PlaceRandomItem();
    EXPECT_TRUE(board().AllSlotsOccupied());
    EXPECT_EQ(world().countActive<Item>(), cellCount());
    Log::Capture log;
    board().PlaceRandomItem();
    EXPECT_EQ(log.count("No empty slot available!"), 1);
    // The draw that found no room is counted too: twelve cells give a count of 13.
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), cellCount() + 1);
    EXPECT_EQ(world().countActive<Item>(), cellCount());
}

TEST_F(MergeBoard, TheDrawButtonAsksForAnAdAfterTheSixthPressAndThenEveryFifth) {
    Counter ads;
    EventManager::RegisterEvent("ADS", &ads);
    UiButton* button = runtime->canvas.findButton("getWeaponBtn");
    ASSERT_NE(button, nullptr);
    Log::Capture log;
    std::vector<int> followedByAd;
    // Each ad request adds one to the same count as the draws. Press 6 brings it to 6, the request
    // makes it 7, and five presses later it stands at 12 and the next request goes out. Requests
    // thus come at 6, 12, 18, 24 and 30, and 26 presses end at 31.
    for (int press = 1; press <= 26; ++press) {
        std::size_t before = ads.payloads.size();
        runtime->canvas.click(*button);
        frames(1);
        // The request comes from the board's frame work and not from the click itself, so the list
        // is compared only after a frame has run.
        if (ads.payloads.size() > before) followedByAd.push_back(press);
        // Twelve cells would be full before the 26 presses are done, so the board is emptied after
        // every ten.
        if (press % 10 == 0) clearBoard();
    }
    EXPECT_EQ(followedByAd, (std::vector<int>{6, 11, 16, 21, 26}));
    EXPECT_EQ(ads.payloads, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(log.count("call ads."), 5);
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), 26 + 5);
}

// The request goes out first and is counted after; a listener that fails still has it counted, so the board
// does not ask again in the next frame.
TEST_F(MergeBoard, TheAdRequestIsSentBeforeItIsCountedAndCountedEvenWhenItFails) {
    // Notes the count as it stands when the request arrives: 6 in the list means that the request
    // had not been counted yet.
    struct Listener : IEventListener {
        std::vector<int> countsSeen;
        bool fail = false;
        void OnEvent(const std::string&, const EventData&) override {
            countsSeen.push_back(Config::CLICK_GET_WEAPON_COUNT());
            if (fail) throw std::runtime_error("no ad network");
        }
    } ads;
    EventManager::RegisterEvent("ADS", &ads);
    // Puts the count straight on a value that calls for an ad; the next frame then sends the
    // request without any press.
    Config::CLICK_GET_WEAPON_COUNT() = 6;
    frames(1);
    EXPECT_EQ(ads.countsSeen, (std::vector<int>{6}));
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), 7);

    ads.fail = true;
    Config::CLICK_GET_WEAPON_COUNT() = 12;
    Log::Capture log;
    // If the failed request left the count at 12, each of these three frames would ask again and
    // the list would hold 12 three times.
    frames(3);
    EXPECT_EQ(ads.countsSeen, (std::vector<int>{6, 12})) << "asked once, not every frame";
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), 13);
    // The exception does not get out of frames(); it ends up as one line in the log and the later
    // frames still run.
    EXPECT_EQ(log.count("no ad network"), 1) << "the failing frame hook is logged";
}

TEST_F(MergeBoard, DrawsComeFromEveryFamilyAndNeverAtTheTopLevel) {
    constexpr int draws = 1000;
    std::map<int, int> perFamily;
    std::set<int> levels;
    for (int i = 0; i < draws; ++i) {
        board().PlaceRandomItem();
        Piece p = takeDrawn();
        EXPECT_EQ(p.name, catalogue(p.family, p.level).name);
        ++perFamily[p.family];
        levels.insert(p.level);
        // Removed pieces go only at the end of a frame, so one now and then keeps them from piling
        // up over a thousand draws.
        if (i % 100 == 0) frames(1);
    }
    ASSERT_EQ(perFamily.size(), Utils::families.size());
    // With five families an even share is 200 draws, and 7/10 of that is 140. Each family must
    // come up more often than that, which leaves room for chance but not for a neglected family.
    for (auto [family, count] : perFamily) EXPECT_GT(count, draws / 5 * 7 / 10) << "family " << family;
    EXPECT_EQ(levels, (std::set<int>{0, 1}));
}

TEST_F(MergeBoard, FamiliesThatFailToLoadAreLeftOutOfTheDraw) {
    const std::string_view names[] = {"weapons/FeiBiao", "test/merge-missing", "weapons/RouGuTou"};
    Log::Capture log;
    // The new list takes the place of the families loaded before, so only the two that can be
    // loaded remain to be drawn.
    Utils::LoadResources(names);
    EXPECT_EQ(log.count("test/merge-missing"), 1);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        board().PlaceRandomItem();
        drawn.insert(takeDrawn().name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"FeiBiao", "RouGuTou"}));
}

TEST_F(MergeBoard, WithNoFamilyTheDrawPutsNothingAndSaysSo) {
    Log::Capture quiet;
    // What loading an empty list may log comes before the second capture begins, so the single
    // line counted below is the draw's own.
    Utils::LoadResources({});
    Log::Capture log;
    board().PlaceRandomItem();
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(board().AllSlotsOccupied());
    EXPECT_EQ(world().countActive<Item>(), 0);
}

TEST_F(MergeBoard, ThePreviewHidesOnNoneShowsOnBlockAndIgnoresOtherWords) {
    GameObject* preview = world().findObject("WeaponPreview");
    ASSERT_NE(preview, nullptr);
    struct Step {
        EventData payload;
        bool shownAfter;
    };
    // The steps build on each other: a payload that is ignored leaves the preview as the step
    // before left it. So "none" keeps it shown after "Block", and "block" keeps it hidden after
    // "None", as do a number and an empty payload.
    const Step steps[] = {
        {{std::string("None")}, false}, {{std::string("None")}, false}, {{std::string("Block")}, true},
        {{std::string("none")}, true},  {{std::string("None")}, false}, {{std::string("block")}, false},
        {{std::int32_t{1}}, false},     {{}, false},                    {{std::string("Block")}, true},
    };
    for (const Step& s : steps) {
        EventManager::FireEvent("WeaponViewCtrl", s.payload);
        EXPECT_EQ(preview->activeSelf(), s.shownAfter);
    }
}

TEST_F(MergeBoard, ThePreviewMakesOneTurnPerRotationDurationAndCarriesOn) {
    GameObject* preview = world().findObject("WeaponPreview");
    ASSERT_NE(preview, nullptr);
    const Ro360* spin = preview->getComponentInChildren<Ro360>();
    ASSERT_NE(spin, nullptr);
    const Transform& turning = spin->transform();
    // Twelve seconds at 60 frames each are 720 frames, so a quarter turn takes 180.
    const int framesPerTurn = int(std::lround(spin->rotationDuration * 60));
    ASSERT_EQ(framesPerTurn, 720) << "twelve seconds a turn";
    // The object may already have turned a little while the scene loaded, so the angles are
    // compared with this one. They run on past 360 without wrapping, which is why a turn and a
    // half reads 540.
    const float first = turning.localRotation();
    frames(framesPerTurn / 4);
    EXPECT_NEAR(turning.localRotation() - first, 90, 0.1f);
    frames(framesPerTurn * 3 / 4);
    EXPECT_NEAR(turning.localRotation() - first, 360, 0.1f);
    frames(framesPerTurn / 2);
    EXPECT_NEAR(turning.localRotation() - first, 540, 0.1f) << "the next turn goes on from the last";
}

// The board's two sounds, each in its own branch: a merge plays its sound, a merge that does not take the
// soft one, and a piece that lands or goes home from nowhere plays neither.
TEST_F(MergeBoard, AMergePlaysItsSoundAFailedOneTheSoftOneAndNeverTheOther) {
    enum class Sound { None, Merge, Fail };
    struct Case {
        const char* what;
        int family, level;              // the dragged piece, from cell 1
        int targetFamily, targetLevel;  // the piece in cell 6, if any
        // When this is false cell 6 stays empty, and the target family and level in that row are
        // not used.
        bool target;
        Vec2 releasedAt;  // from cell 6's centre
        Sound heard;
    };
    const Case cases[] = {
        {"two level-0 pieces merge", 0, 0, 0, 0, true, {}, Sound::Merge},
        {"two level-1 pieces merge", 2, 1, 2, 1, true, {}, Sound::Merge},
        {"two top-level pieces", 4, 2, 4, 2, true, {}, Sound::Fail},
        {"equal levels, other names", 0, 0, 1, 0, true, {}, Sound::Fail},
        {"one name, other levels", 3, 0, 3, 1, true, {}, Sound::Fail},
        {"dropped on an empty cell", 1, 1, 0, 0, false, {}, Sound::None},
        {"let go away from the board", 1, 0, 0, 0, false, {0, 14}, Sound::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        frames(60);  // the last case's sounds are over
        put(1, c.family, c.level);
        if (c.target) put(6, c.targetFamily, c.targetLevel);
        const std::uint64_t before = runtime->audio.oneShotCount();
        drag(centreOf(1), centreOf(6) + c.releasedAt);
        const Heard heard = heardSince(before);
        // Exactly one sound is allowed for a merge or a failed merge, so playing both would fail
        // even if the last one were right.
        EXPECT_EQ(heard.count, c.heard == Sound::None ? 0u : 1u);
        if (c.heard != Sound::None) {
            EXPECT_EQ(heard.last, c.heard == Sound::Merge ? sounds().merge.clip : sounds().mergeFail.clip);
        }
    }
    // Were the two clips the same, the comparisons above could not tell a merge from a failed one.
    EXPECT_NE(sounds().merge.clip, sounds().mergeFail.clip);
    EXPECT_GT(sounds().mergeFail.clip.length(), 0) << "the sound is in the assets";
}

TEST_F(MergeBoard, TheSoftSoundOfAFailedMergeIsSilentWhileMuted) {
    if (!runtime->audio.hasDevice()) GTEST_SKIP() << "no audio device to measure";
    sounds().ToggleMute();
    put(1, 0, 0);
    put(6, 1, 0);
    const std::uint64_t before = runtime->audio.oneShotCount();
    drag(centreOf(1), centreOf(6));
    // Muting does not stop the sound from being asked for: it is still counted, and the silence
    // shows only in the volume of its channel.
    ASSERT_EQ(heardSince(before).count, 1u);
    EXPECT_EQ(heardSince(before).last, sounds().mergeFail.clip);
    EXPECT_EQ(runtime->audio.channelVolume(runtime->audio.lastOneShot().channel), 0.0f);
}

// The piece is back in its cell at once (full, ready to fire); only its picture travels from where it was
// let go, shakes sideways after a failed merge, and comes to rest exactly on the cell's centre.
TEST_F(MergeBoard, APieceThatCannotLandGlidesHomeShakesAfterAFailedMergeAndEndsExactlyInItsCell) {
    struct Case {
        const char* what;
        bool onOtherPiece;  // a failed merge, else let go away from the board
        bool shakes;
    };
    const Case cases[] = {{"a failed merge", true, true}, {"let go away from the board", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        put(1, 0, 0);
        put(6, 1, 0);
        const Vec2 home = centreOf(1);
        const Vec2 letGo = c.onOtherPiece ? centreOf(6) : Vec2{4, 9.5f};
        pointer(PointerEvent::Kind::Press, home);
        for (int step = 1; step <= 4; ++step) pointer(PointerEvent::Kind::Move, lerp(home, letGo, float(step) / 4));
        frames(20);
        // Read before the release, because the copy is gone afterwards; the piece has to start its
        // glide from about here.
        const Vec2 copyAt = board().CarryingItem()->transform().position();
        pointer(PointerEvent::Kind::Release, letGo);

        // One frame after the release the cell already holds the piece, though its picture is
        // still on the way.
        ASSERT_EQ(pieceIn(1), catalogue(0, 0)) << "in its cell at once";
        Item* piece = cell(1).currentItem.get();
        EXPECT_LT(distance(piece->transform().position(), copyAt), 0.6f) << "starts about where it was let go";
        float nearest = distance(piece->transform().position(), home), widestSideways = 0;
        // Cut down to whole frames, so a frame that is only partly within the glide is judged by
        // the rules that follow it.
        const int slideFrames = int(PieceReturn::slideSeconds * 60);  // whole frames within the glide
        for (int frame = 1; frame <= 60; ++frame) {
            frames(1);
            const Vec2 at = piece->transform().position();
            if (frame <= slideFrames) {
                // The distance home may shrink or stay but not grow, apart from a rounding margin
                // of 0.0001.
                EXPECT_LE(distance(at, home), nearest + 1e-4f) << "frame " << frame << ": the glide only closes in";
                nearest = std::min(nearest, distance(at, home));
            } else {
                EXPECT_FLOAT_EQ(at.y, home.y) << "frame " << frame << ": only sideways after the glide";
                widestSideways = std::max(widestSideways, std::abs(at.x - home.x));
            }
        }
        if (c.shakes) {
            // The shake is seen only once a frame, so its widest point can fall between two
            // frames; reaching 60 % of the width is enough. The upper bound leaves 1 % for
            // rounding.
            EXPECT_GT(widestSideways, PieceReturn::shakeWidth * 0.6f);
            EXPECT_LE(widestSideways, PieceReturn::shakeWidth * 1.01f);
        } else {
            EXPECT_EQ(widestSideways, 0.0f);
        }
        EXPECT_FALSE(piece->getComponent<PieceReturn>()->Moving());
        // Compared without a margin: a small offset left over from the glide or the shake would
        // fail here.
        EXPECT_EQ(piece->transform().localPosition(), (Vec2{0, 0}));
        EXPECT_EQ(piece->transform().position(), home) << "exactly on the cell's centre";
        EXPECT_EQ(pieceIn(6), catalogue(1, 0));
    }
}

// Counts the separate runs of the pips' gold along a row of the picture.
int goldRunsAlong(const test::Picture& p, int y, int fromX, int toX) {
    // Adds one wherever gold begins after something that is not gold: gold, gold, dark, gold
    // counts as two. Both ends of the range are included, and both must lie within the picture.
    int runs = 0;
    bool inGold = false;
    for (int x = fromX; x <= toX; ++x) {
        const test::Rgb c = p.at(x, y);
        // Gold here means strong red, a fair amount of green and little blue, with bounds loose
        // enough to take in shades of it.
        const bool gold = c.r > 200 && c.g > 130 && c.b < 140;
        runs += gold && !inGold;
        inGold = gold;
    }
    return runs;
}

// Two pieces of one family differ in the pips drawn on them, one to three by level; the copy that follows the
// finger shows the same.
TEST_F(MergeBoard, EveryPieceShowsOnePipPerLevelAndItsDraggedCopyTheSame) {
    // The level doubles as the number of the cell, so the loops below find the piece of a level by
    // that same number.
    for (int level = 0; level < Config::WEAPON_MAX_LEVEL; ++level) put(level, 2, level);
    frames(1);
    const auto file = runtime->options().saveFolder / "board.png";
    // The picture is asked for first and is read only after the next frame has run.
    ScreenCapture::captureScreenshot(file);
    frames(1);
    const test::Picture picture(file);
    ASSERT_TRUE(picture.ok());
    for (int level = 0; level < Config::WEAPON_MAX_LEVEL; ++level) {
        SCOPED_TRACE(level);
        Item* piece = cell(level).currentItem.get();
        ASSERT_NE(piece->levelMark.get(), nullptr);
        EXPECT_EQ(piece->levelMark->Pips(), level + 1);
        const SpriteRenderer* pips = piece->levelMark->getComponent<SpriteRenderer>();
        EXPECT_GT(pips->sortingOrder, piece->getComponent<SpriteRenderer>()->sortingOrder) << "drawn over the piece";
        const Vec2 markAt = screenAt(piece->levelMark->transform().position());
        // The row is searched 0.8 units to either side of the cell's centre, at the height of the
        // mark, to keep to this one piece's pips.
        const Vec2 cellLeft = screenAt(centreOf(level) - Vec2{0.8f, 0}), cellRight = screenAt(centreOf(level) + Vec2{0.8f, 0});
        EXPECT_EQ(goldRunsAlong(picture, int(markAt.y), int(cellLeft.x), int(cellRight.x)), level + 1) << "pips drawn";
    }
    for (int level = 0; level < Config::WEAPON_MAX_LEVEL; ++level) {
        pointer(PointerEvent::Kind::Press, centreOf(level));
        ItemInfo* copy = board().CarryingItem();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->levelMark.get(), nullptr);
        EXPECT_EQ(copy->levelMark->Pips(), level + 1) << "the copy of level " << level;
        // Let go over its own cell, the piece goes home, so the next round can pick up its own
        // copy.
        pointer(PointerEvent::Kind::Release, centreOf(level));
    }
    put(5, 0, 0);
    Item* odd = cell(5).currentItem.get();
    // Levels end at one below this value, so it is the first that does not exist; the mark must
    // then be switched off rather than show a wrong number.
    odd->levelMark->Show(Config::WEAPON_MAX_LEVEL);
    EXPECT_EQ(odd->levelMark->Pips(), 0) << "a level off the board shows no pips";
    EXPECT_FALSE(odd->levelMark->getComponent<SpriteRenderer>()->enabled());
}

TEST_F(MergeBoard, TheDumpListsEveryCellAndThePieceInIt) {
    put(3, 4, 1);
    nlohmann::json dump = describeBoard();
    ASSERT_EQ(dump.size(), std::size_t(cellCount()));
    for (int id = 0; id < cellCount(); ++id) {
        // Cells are listed in the order of their numbers, so a cell's place in the list is also
        // its id.
        EXPECT_EQ(dump[std::size_t(id)]["id"], id);
        EXPECT_EQ(dump[std::size_t(id)]["state"], id == 3 ? "Full" : "Empty");
        // An empty cell has no item entry at all, rather than one that is null.
        EXPECT_EQ(dump[std::size_t(id)].contains("item"), id == 3);
    }
    // Within the item, index 4 is the family and id 1 the level; the id one step up in the dump is
    // the cell's number.
    EXPECT_EQ(dump[3]["item"], (nlohmann::json{{"itemName", "ShouLiJian"}, {"index", 4}, {"id", 1}}));
}

}  // namespace
}  // namespace nf
