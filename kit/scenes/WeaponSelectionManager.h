#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "kit/game/GameEnums.h"
#include "kit/game/WeaponAttributes.h"
#include "kit/game/WeaponSelection_UI.h"
#include "kit/scenes/ItemSelection.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace tessel {

// Controller of the "WeaponSelection" scene, the twin of the character screen: browses the
// selectable weapons, shows each one's model, attribute bars and lock, buys coin-priced ones and
// moves on with the choice (GameManager::CurrentWeapon, one-based). Lives for one visit and
// always opens on the first weapon; ownership changes are saved at once.
class WeaponSelectionManager : public engine::Component {
public:
    Scenes PreviousScene = Scenes::PlayerSelection;
    Scenes NextScene = Scenes::GamePlay;
    bool EnableLoadingScreen = true;
    // Show the info panel by default.
    bool EnableWeaponInfo = false;
    // In browsing order, index-aligned with the saved WeaponsData.
    std::vector<WeaponAttributes> Weapons;
    WeaponSelection_UI SelectionUI;
    // Index of the weapon shown.
    int32_t currentWeapon = 0;
    // Set by the first Next or Back and never cleared: the screen moves on once.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::WeaponSelection;

    // --- bound to the screen's buttons ----------------------------------------------------------
    void SelectPrevious();
    void SelectNext();
    void NextButton();
    void BackButton();
    void PurchaseWeaponVirtual();

    // --- the screen's steps ---------------------------------------------------------------------
    // Runs once, from the game manager's OnGameInitialized.
    void InitializeController();
    // Writes the number of weapons into the settings and sizes the saved ownership list.
    void InitializeWeapons();
    void InitializeScene() { UpdateCoinsAmount(); }
    // Refreshes the whole screen for currentWeapon.
    void GetWeaponInfo();
    bool IsWeaponUnlocked() const;
    void SetSelectionButtonsState();
    void UpdateCoinsAmount();
    void ButtonPressed();
    void LoadPreviousScene();

    static void Reflect(engine::TypeBuilder<WeaponSelectionManager>& type);

protected:
    void Awake() override;

private:
    ItemSelection::Screen Screen() const;
    std::vector<ItemSelection::Item> Items() const;
    bool HasCurrent() const;

    engine::ScopedConnection m_initialized;
};

}  // namespace tessel
