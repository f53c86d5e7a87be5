/*
 * Turns pointer input into moves on the merge board. A press on a full cell swaps its piece for a
 * dragged copy, held in carryingItem, and the release places, merges or returns it. SendRayCast
 * serves both press and release, telling them apart by whether a copy is carried and whether the
 * cell is full. Drags end in DropCarried, after the copy's data have been used. The draw counter
 * raised by PlaceRandomItem also paces the ad event fired from update.
 */
#include "merge/GameController.h"

#include "core/EventManager.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "merge/Config.h"
#include "merge/Item.h"
#include "merge/ItemInfo.h"
#include "merge/PieceReturn.h"
#include "merge/Slot.h"
#include "merge/Utils.h"
#include "services/SoundManager.h"

namespace {
using ZuvedeviRarav::SoundManager;

// Takes a member pointer so that the sound is read only once a manager is known to exist; without
// one the call is silent.
void playSound(SoundManager::Sound SoundManager::*which) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound(sound->*which);
}
}  // namespace

void GameController::awake() {
    instance = this;
    Utils::InitResources();
}

void GameController::start() {
    slotDictionary.clear();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (Slot* cell = slots[i].get()) cell->id = int(i);
        // An empty handle gets an entry too, so its id is present but GetSlotById still gives
        // null.
        slotDictionary[int(i)] = slots[i];
    }
    EventManager::RegisterEvent("GameController", this);
}

void GameController::OnEvent(const std::string&, const EventData&) {}

void GameController::update() {
    const nf::Input& input = nf::Input::current();
    // A press that began on a button is the button's: it must not pick up the piece beneath it.
    const bool onUi = nf::Canvas::current().pressStartedOnUi();
    // A finger let go while the board stood still (a video over it holds game time and the board's frames)
    // leaves the piece with nobody carrying it: it goes home rather than vanish with the copy.
    if (carryingItem && !input.pointerHeld() && !input.pointerReleased()) OnItemCarryFail();
    // Press, drag and release run in this order, so a tap that begins and ends within one frame
    // picks the piece up and then puts it down.
    if (input.pointerPressed() && !onUi) SendRayCast();
    if (input.pointerHeld() && carryingItem) OnItemSelected();
    if (input.pointerReleased() && !onUi) SendRayCast();

    int& draws = Config::CLICK_GET_WEAPON_COUNT();
    // The lower bound keeps a count of 0 from qualifying. The request itself counts as one: it
    // fires at 6, moves the count to 7, and five more draws bring the next at 12.
    if (draws >= 4 && draws % 6 == 0) {
        static const EventData rewardedVideo{std::int32_t{1}};
        nf::Log::info("call ads.");
        // Counted after sending, also when a listener fails: otherwise the board would ask again every frame.
        struct CountAfter {
            int& count;
            ~CountAfter() { ++count; }
        } countAfter{draws};
        EventManager::FireEvent("ADS", rewardedVideo);
    }
}

void GameController::SendRayCast() {
    nf::Camera* camera = nf::Camera::main();
    if (!camera) return;
    const nf::Vec2 at = camera->screenToWorld(nf::Input::current().pointerPosition());
    nf::Collider* hit = nf::Physics::current().overlapPoint(at);
    ItemInfo* copy = carryingItem.get();
    if (!hit) {
        if (copy) OnItemCarryFail();
        return;
    }
    Slot* cell = hit->getComponent<Slot>();
    // A release over a collider that is no cell leaves the copy carried; the next update finds the
    // pointer neither held nor just released and sends the piece home.
    if (!cell) return;
    Item* piece = cell->currentItem.get();
    const bool full = cell->state == SlotState::Full && piece;
    if (full && !copy) {
        const nf::GameObject* prefab = required(nf::Resources::current().loadTemplate("Prefabs/ItemDummy"), "Prefabs/ItemDummy");
        if (!prefab) return;
        nf::GameObject& dummy = nf::World::current().instantiate(*prefab, cell->transform().position());
        dummy.transform().setLocalScale(hit->transform().localScale() * 1.1f);
        carryingItem = required(dummy.getComponent<ItemInfo>(), "Prefabs/ItemDummy without its ItemInfo");
        if (!carryingItem) return;
        // The copy must take the piece's data and home cell before ItemGrabbed, because the rest
        // of the drag works from the copy alone.
        carryingItem->InitDummy(piece->itemName, piece->index, cell->id, piece->id);
        cell->ItemGrabbed();
    } else if (!full && copy) {
        cell->CreateItem(copy->itemName, copy->index, copy->itemId);
        DropCarried();
    } else if (full && copy) {
        const bool equal = piece->id == copy->itemId && piece->itemName == copy->itemName;
        // With three levels, pairs at 0 or 1 merge, while two equal pieces at level 2 are sent
        // home like unequal ones.
        if (equal && piece->id < Config::WEAPON_MAX_LEVEL - 1) {
            nf::Log::info("merged success.");
            OnItemMergedWithTarget(cell->id);
        } else {
            nf::Log::info("merge fail.");
            OnMergeFailed();
        }
    }
}

void GameController::OnItemSelected() {
    nf::Camera* camera = nf::Camera::main();
    if (!camera) return;
    _target = camera->screenToWorld(nf::Input::current().pointerPosition());
    nf::Transform& t = carryingItem->transform();
    const nf::Vec2 from = t.position();
    const nf::Vec2 way = _target - from;
    // Speed grows with the pointer's distance from the board object, not from the copy: at
    // distance 3 and a frame of 0.02 s the step is 0.6.
    const float maxStep = nf::Time::deltaTime() * 10 * nf::distance(transform().position(), _target);
    const float length = way.length();
    // A copy already on the target has length 0 and takes the first branch, so the division never
    // sees zero.
    t.setPosition(length <= maxStep ? _target : from + way * (maxStep / length));
}

void GameController::OnItemMergedWithTarget(int targetSlotId) {
    Slot* cell = GetSlotById(targetSlotId);
    ItemInfo* copy = carryingItem.get();
    if (!cell || !copy) return;
    // The old piece has to be fetched before CreateItem gives the cell its new one.
    if (Item* old = cell->currentItem.get()) nf::World::current().destroy(old->gameObject());
    // Two pieces of level 0 give one of level 1. The copy is read here, so it is dropped only
    // afterwards.
    cell->CreateItem(copy->itemName, copy->index, copy->itemId + 1);
    DropCarried();
    playSound(&SoundManager::merge);
}

// Also for a piece let go over nothing: it glides back from where it was let go, without a word.
void GameController::OnItemCarryFail() { ReturnCarried(false); }

// The piece goes home as from any other release, then shakes there with a soft sound: the merge did not take.
void GameController::OnMergeFailed() {
    ReturnCarried(true);
    playSound(&SoundManager::mergeFail);
}

void GameController::ReturnCarried(bool shake) {
    ItemInfo* copy = carryingItem.get();
    if (!copy) return;
    // The copy's position is where the glide starts, so the copy must outlive this block.
    if (Slot* home = GetSlotById(copy->slotId)) {
        home->CreateItem(copy->itemName, copy->index, copy->itemId);
        if (Item* piece = home->currentItem.get())
            if (PieceReturn* glide = piece->getComponent<PieceReturn>()) glide->From(copy->transform().position(), shake);
    }
    DropCarried();
}

void GameController::DropCarried() {
    if (ItemInfo* copy = carryingItem.get()) nf::World::current().destroy(copy->gameObject());
    // Emptied at once, because update and SendRayCast take a set handle to mean that a drag is
    // going on.
    carryingItem = {};
}

void GameController::PlaceRandomItem() {
    // Counted before the checks, so a draw on a full board still brings the next ad request
    // closer.
    ++Config::CLICK_GET_WEAPON_COUNT();
    if (AllSlotsOccupied()) {
        nf::Log::info("No empty slot available!");
        return;
    }
    const std::vector<GameResources>& catalogue = Utils::gameResources();
    if (catalogue.empty()) {
        nf::Log::warn("no weapon family loaded: the draw gives nothing");
        return;
    }
    Slot* cell = nullptr;
    // Full and missing cells are drawn again. The loop can end only because AllSlotsOccupied has
    // already ruled out a board with no empty cell; keep that check ahead of it.
    while (!cell) {
        Slot* candidate = slots[std::size_t(nf::random().range(0, int(slots.size())))].get();
        if (candidate && candidate->state == SlotState::Empty) cell = candidate;
    }
    // Every family can be drawn; the top level cannot, it is reached only by merging.
    const int family = nf::random().range(0, int(catalogue.size()));
    const auto& pieces = catalogue[std::size_t(family)].items;
    // The upper bound is excluded: three pieces give range(0, 2), hence level 0 or 1.
    const int level = nf::random().range(0, int(pieces.size()) - 1);
    const std::string& name = pieces[std::size_t(level)].name;
    nf::Log::info(name);
    cell->CreateItem(name, family, level);
}

Slot* GameController::GetSlotById(int id) const {
    auto it = slotDictionary.find(id);
    return it == slotDictionary.end() ? nullptr : it->second.get();
}

bool GameController::AllSlotsOccupied() const {
    // Missing cells count as occupied, and an empty list gives true, which stops PlaceRandomItem
    // before it draws from nothing.
    for (const auto& cell : slots)
        if (cell && cell->state == SlotState::Empty) return false;
    return true;
}
