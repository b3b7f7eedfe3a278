#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/scenes/ItemSelection.h"

namespace tessel {

// The behaviour of the character and weapon screens, written once: browses the items one at a
// time, refreshes the one shown, buys coin-priced ones and moves on with the choice. Lives for one
// visit and always opens on the first item; ownership changes are saved at once. `Screen` is the
// derived controller; it keeps the fields and records in its own vocabulary and names them to
// this class (kItems, kCurrent, kInfoEnabled, kItemWord, kScene, Elements, ItemOf, Owned,
// LockItems, SetTotal, StoreChoice).
template <typename Screen>
class SelectionController : public engine::Component {
public:
    Scenes PreviousScene;
    Scenes NextScene;
    bool EnableLoadingScreen;
    // Set by the first Next or Back and never cleared: the screen moves on once.
    bool StartLoadNextScene = false;
    Scenes CurrentScene;

    // --- bound to the screen's buttons ----------------------------------------------------------
    void SelectPrevious();
    void SelectNext();
    void NextButton();
    void BackButton();

    // --- the screen's steps ---------------------------------------------------------------------
    // Runs once, from the game manager's OnGameInitialized.
    void InitializeController();
    void InitializeScene() { UpdateCoinsAmount(); }
    void SetSelectionButtonsState();
    void UpdateCoinsAmount();
    void ButtonPressed();
    void LoadPreviousScene();

protected:
    SelectionController(Scenes previousScene, Scenes nextScene, bool enableLoadingScreen)
        : PreviousScene(previousScene),
          NextScene(nextScene),
          EnableLoadingScreen(enableLoadingScreen),
          CurrentScene(Screen::kScene) {}

    void Awake() override;

    // Writes the number of items into the settings and sizes the saved ownership list.
    void InitializeItems();
    // Refreshes the whole screen for the item shown.
    void ShowCurrent();
    bool IsCurrentUnlocked() const;
    void PurchaseCurrent();

private:
    const Screen& Self() const { return static_cast<const Screen&>(*this); }
    int32_t& Current() { return static_cast<Screen&>(*this).*Screen::kCurrent; }
    int32_t Current() const { return Self().*Screen::kCurrent; }
    size_t Count() const { return (Self().*Screen::kItems).size(); }
    // The index shown, as a position in the list (a negative one counts as the first).
    size_t Position() const;
    bool HasCurrent() const;
    std::vector<ItemSelection::Item> Items() const;

    engine::ScopedConnection m_initialized;
};

}  // namespace tessel
