#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/game/PlayerAttributes.h"
#include "kit/game/Selection_UI.h"
#include "kit/scenes/ItemSelection.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace tessel {

// Controller of the "PlayerSelection" scene: browses the selectable characters one at a time,
// shows each one's model, attribute bars and how a locked one is unlocked, buys coin-priced ones
// and moves on with the choice (GameManager::CurrentPlayer, one-based). Lives for one visit and
// always opens on the first character; ownership changes are saved at once.
class TSL_PlayerSelection : public engine::Component {
public:
    Scenes PreviousScene = Scenes::LevelSelection;
    Scenes NextScene = Scenes::WeaponSelection;
    bool EnableLoadingScreen = false;
    // Show the info panel by default.
    bool EnablePlayerInfo = false;
    // In browsing order, index-aligned with the saved PlayersData.
    std::vector<PlayerAttributes> Players;
    Selection_UI SelectionUI;
    // Index of the character shown.
    int32_t currentPlayer = 0;
    // Set by the first Next or Back and never cleared: the screen moves on once.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::PlayerSelection;

    // --- bound to the screen's buttons ----------------------------------------------------------
    void SelectPrevious();
    void SelectNext();
    void NextButton();
    void BackButton();
    void PurchasePlayerVirtual();

    // --- the screen's steps ---------------------------------------------------------------------
    // Runs once, from the game manager's OnGameInitialized.
    void InitializeController();
    // Writes the number of characters into the settings and sizes the saved ownership list.
    void InitializePlayers();
    void InitializeScene() { UpdateCoinsAmount(); }
    // Refreshes the whole screen for currentPlayer.
    void GetPlayerInfo();
    bool IsPlayerUnlocked() const;
    void SetSelectionButtonsState();
    void UpdateCoinsAmount();
    void ButtonPressed();
    void LoadPreviousScene();

    static void Reflect(engine::TypeBuilder<TSL_PlayerSelection>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    ItemSelection::Screen Screen() const;
    std::vector<ItemSelection::Item> Items() const;
    bool HasCurrent() const;

    engine::ScopedConnection m_initialized;
};

}  // namespace tessel
