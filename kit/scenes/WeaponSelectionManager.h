#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"
#include "kit/game/WeaponAttributes.h"
#include "kit/game/WeaponSelection_UI.h"
#include "kit/save/WeaponData.h"
#include "kit/scenes/ItemSelection.h"
#include "kit/scenes/SelectionController.h"

namespace tessel {

class SaveData;

// Controller of the "WeaponSelection" scene, the twin of the character screen: browses the
// selectable weapons, shows each one's model, attribute bars and lock, buys coin-priced ones and
// moves on with the choice (GameManager::CurrentWeapon, one-based). The behaviour is the shared
// SelectionController's; this class holds it in the weapon vocabulary.
class WeaponSelectionManager : public SelectionController<WeaponSelectionManager> {
public:
    WeaponSelectionManager();

    // Show the info panel by default.
    bool EnableWeaponInfo = false;
    // In browsing order, index-aligned with the saved WeaponsData.
    std::vector<WeaponAttributes> Weapons;
    WeaponSelection_UI SelectionUI;
    // Index of the weapon shown.
    int32_t currentWeapon = 0;

    void PurchaseWeaponVirtual() { PurchaseCurrent(); }
    // Writes the number of weapons into the settings and sizes the saved ownership list.
    void InitializeWeapons() { InitializeItems(); }
    // Refreshes the whole screen for currentWeapon.
    void GetWeaponInfo() { ShowCurrent(); }
    bool IsWeaponUnlocked() const { return IsCurrentUnlocked(); }

    static void Reflect(engine::TypeBuilder<WeaponSelectionManager>& type);

private:
    friend SelectionController<WeaponSelectionManager>;
    static constexpr Scenes kScene = Scenes::WeaponSelection;
    static constexpr std::string_view kItemWord = "Weapon";
    static constexpr auto kItems = &WeaponSelectionManager::Weapons;
    static constexpr auto kCurrent = &WeaponSelectionManager::currentWeapon;
    static constexpr auto kInfoEnabled = &WeaponSelectionManager::EnableWeaponInfo;
    ItemSelection::Screen Elements() const;
    static ItemSelection::Item ItemOf(const WeaponAttributes& weapon);
    static std::vector<WeaponData>& Owned(SaveData& save);
    static bool LockItems();
    static void SetTotal(int32_t count);
    static void StoreChoice(int32_t oneBased);
};

extern template class SelectionController<WeaponSelectionManager>;

}  // namespace tessel
