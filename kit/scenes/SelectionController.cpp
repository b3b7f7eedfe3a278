/*
 * Runs a selection screen from game initialization to the scene change, for the screen types
 * instantiated at the end. Awake waits for the game manager's signal, InitializeController then
 * sizes the ownership list and draws the first view, and each browse step or purchase ends in
 * ShowCurrent, which redraws from the current index and the save record. Fields and records are
 * reached through the member pointers and static functions of `Screen`, while drawing and buying
 * go to ItemSelection and scene changes to SceneNavigation.
 */
#include "kit/scenes/SelectionController.h"

#include <algorithm>

#include "core/SharedEnums.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_PlayerSelection.h"
#include "kit/scenes/WeaponSelectionManager.h"
#include "mediation/AdsManager.h"

namespace tessel {

template <typename Screen>
void SelectionController<Screen>::Awake() {
    GameManager& manager = GameManager::Instance();
    // Connected before InitializeGame is called, so a signal raised during that call still reaches
    // this screen. The handler holds a Ref and tests it, as the screen may be gone by then.
    m_initialized = engine::Connect(manager.OnGameInitialized,
                                    [self = engine::Ref<Screen>(static_cast<Screen*>(this))] {
                                        if (self) self->InitializeController();
                                    });
    manager.InitializeGame();
    // Both selection screens share the one placement.
    switchyard::AdsManager::ShowAds(quillon::shared::PlacementNames::PlayerSelection);
}

template <typename Screen>
void SelectionController<Screen>::InitializeController() {
    // Dropping the connection first keeps a later raise of the signal from initializing the screen
    // again.
    m_initialized.Disconnect();
    CurrentScene = Screen::kScene;
    UpdateCoinsAmount();
    // Comes before ShowCurrent because the unlocked state is judged from the save record, whose
    // ownership list is sized here.
    InitializeItems();
    ShowCurrent();
}

template <typename Screen>
void SelectionController<Screen>::InitializeItems() {
    Screen::SetTotal(static_cast<int32_t>(Count()));
    if (SaveData* save = SaveData::Instance())
        ItemSelection::SizeOwnership(Screen::Owned(*save), Count());
    TSL_SaveSystem::SaveProgress();
}

template <typename Screen>
size_t SelectionController<Screen>::Position() const {
    // Clamps for display only: an index of -1 gives position 0, while HasCurrent still reports
    // false for it.
    return static_cast<size_t>(std::max(Current(), 0));
}

template <typename Screen>
bool SelectionController<Screen>::HasCurrent() const {
    // The sign is tested before the cast, since -1 as size_t would be a huge number.
    return Current() >= 0 && static_cast<size_t>(Current()) < Count();
}

template <typename Screen>
bool SelectionController<Screen>::IsCurrentUnlocked() const {
    const SaveData* save = SaveData::Instance();
    // HasCurrent has to come first: it guards the indexing, which an empty list would otherwise
    // overrun. Without a save record the item counts as locked.
    return HasCurrent() && save &&
           (Self().*Screen::kItems)[Position()].IsUnlocked(Position(), *save);
}

template <typename Screen>
void SelectionController<Screen>::ShowCurrent() {
    ItemSelection::Refresh refresh;
    refresh.current = Position();
    refresh.infoEnabled = Self().*Screen::kInfoEnabled;
    refresh.lockItems = Screen::LockItems();
    refresh.unlocked = IsCurrentUnlocked();
    refresh.itemWord = Screen::kItemWord;
    refresh.purchase = [self = engine::Ref<Screen>(static_cast<Screen*>(this))] {
        if (self) self->PurchaseCurrent();
    };
    ItemSelection::Show(Self().Elements(), Items(), refresh);
}

template <typename Screen>
void SelectionController<Screen>::SetSelectionButtonsState() {
    ItemSelection::SetBrowseButtons(Self().Elements(), Position(), Count());
}

template <typename Screen>
void SelectionController<Screen>::UpdateCoinsAmount() {
    ItemSelection::ShowCoins(Self().Elements());
}

// The browse buttons are disabled at the ends; a call past them (another binding) is ignored
// rather than leaving the index outside the list.
template <typename Screen>
void SelectionController<Screen>::SelectPrevious() {
    if (Current() <= 0) return;
    ButtonPressed();
    // Current() returns a reference here, so this changes the index field of the derived screen
    // itself.
    --Current();
    ShowCurrent();
}

template <typename Screen>
void SelectionController<Screen>::SelectNext() {
    // With 3 items, index 1 gives 2 >= 3 and moves on, while index 2 gives 3 >= 3 and stops. An
    // empty list stops too, as 1 >= 0.
    if (static_cast<size_t>(Current()) + 1 >= Count()) return;
    ButtonPressed();
    ++Current();
    ShowCurrent();
}

template <typename Screen>
void SelectionController<Screen>::PurchaseCurrent() {
    SaveData* save = SaveData::Instance();
    if (!HasCurrent() || !save) return;
    auto& owned = Screen::Owned(*save);
    // Sized before indexing, so the entry exists, and before a reference to it is taken, since
    // growing the vector could move its entries.
    ItemSelection::SizeOwnership(owned, Count());
    ItemSelection::Purchase(Items()[Position()], owned[Position()].isUnlocked,
                            std::string(Screen::kItemWord) + " Unlocked");
    // Both the balance and the lock state may have changed, and ShowCurrent does not refresh the
    // coins text.
    UpdateCoinsAmount();
    ShowCurrent();
}

template <typename Screen>
void SelectionController<Screen>::NextButton() {
    SceneNavigation::Next(StartLoadNextScene, CurrentScene, NextScene, EnableLoadingScreen,
                          [this] { Screen::StoreChoice(Current() + 1); });
}

template <typename Screen>
void SelectionController<Screen>::BackButton() {
    LoadPreviousScene();
}

template <typename Screen>
void SelectionController<Screen>::LoadPreviousScene() {
    SceneNavigation::Back(StartLoadNextScene,
                          SceneNavigation::SelectionBackTarget(
                              GameManager::Instance().CurrentGameMode, PreviousScene));
}

template <typename Screen>
void SelectionController<Screen>::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

template <typename Screen>
std::vector<ItemSelection::Item> SelectionController<Screen>::Items() const {
    const auto& records = Self().*Screen::kItems;
    std::vector<ItemSelection::Item> items;
    items.reserve(records.size());
    // Keeps the order of the records, so one position is valid in both lists.
    for (const auto& record : records) items.push_back(Screen::ItemOf(record));
    return items;
}

// The member templates are defined in this source file, so a further screen type needs its own
// instantiation here to link.
template class SelectionController<TSL_PlayerSelection>;
template class SelectionController<WeaponSelectionManager>;

}  // namespace tessel
