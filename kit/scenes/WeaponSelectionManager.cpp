/*
 * Adapts the shared SelectionController to weapons. The base does the browsing, buying and moving
 * on, and calls the hooks here for the widgets, the item data, the saved ownership list, the lock
 * setting and the place where the choice is kept. There is no Start override, so unlike the
 * character screen this class requests no music itself.
 */
#include "kit/scenes/WeaponSelectionManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {

// Names PlayerSelection and GamePlay as the neighbouring scenes. The character screen's
// constructor names WeaponSelection in turn, so reordering the flow means changing both.
WeaponSelectionManager::WeaponSelectionManager()
    : SelectionController(Scenes::PlayerSelection, Scenes::GamePlay, true) {}

// The pointers are borrowed from SelectionUI, and bars is the address of its member, so the Screen
// is usable only while this controller exists.
ItemSelection::Screen WeaponSelectionManager::Elements() const {
    const WeaponSelection_UI& ui = SelectionUI;
    return {.name = ui.WeaponName.get(),
            .infoText = ui.WeaponInfoText.get(),
            .infoObject = ui.WeaponInfoObject.get(),
            .coins = ui.CoinsAmount.get(),
            .levelRequiredObject = ui.LevelRequiredObj.get(),
            .levelRequiredText = ui.LevelRequiredText.get(),
            .purchase = ui.PurchaseButton_Virtual.get(),
            .purchaseAmount = ui.PurchaseAmount_Virtual.get(),
            .play = ui.PlayLevel.get(),
            .next = ui.NextWeapon.get(),
            .previous = ui.PreviousWeapon.get(),
            .bars = &ui.AtrributeFillBars};
}

// Takes the weapon by reference and keeps the address of its Attributes; passing a temporary or
// resizing Weapons would leave that pointer dangling.
ItemSelection::Item WeaponSelectionManager::ItemOf(const WeaponAttributes& weapon) {
    return {.name = weapon.weaponName,
            .model = weapon.weaponObject.get(),
            .info = weapon.WeaponInfo,
            .attributes = &weapon.Attributes,
            .purchaseType = weapon.PurchaseType,
            .price = weapon.VirtualItemPrice,
            .levelRequired = weapon.LevelRequired};
}

// Returns a reference into the record, so ownership changes made through it land directly in the
// data to be saved.
std::vector<WeaponData>& WeaponSelectionManager::Owned(SaveData& save) {
    return save.WeaponsData;
}

bool WeaponSelectionManager::LockItems() {
    return TSLSettings::GetLockWeapons();
}

// The splash screen sizes only PlayersData, so the weapon list depends on InitializeWeapons for
// its length.
void WeaponSelectionManager::SetTotal(int32_t count) {
    TSLSettings::SetTotalWeapons(count);
}

// Expects the number already shifted by one: the third weapon, index 2, arrives and is stored as
// 3.
void WeaponSelectionManager::StoreChoice(int32_t oneBased) {
    GameManager::Instance().CurrentWeapon = oneBased;
}

void WeaponSelectionManager::Reflect(engine::TypeBuilder<WeaponSelectionManager>& type) {
    type.Name("WeaponSelectionManager")
        .Field("PreviousScene", &WeaponSelectionManager::PreviousScene)
        .Field("NextScene", &WeaponSelectionManager::NextScene)
        .Field("EnableLoadingScreen", &WeaponSelectionManager::EnableLoadingScreen)
        .Field("EnableWeaponInfo", &WeaponSelectionManager::EnableWeaponInfo)
        .Field("Weapons", &WeaponSelectionManager::Weapons)
        .Field("SelectionUI", &WeaponSelectionManager::SelectionUI)
        .Method("SelectPrevious", &WeaponSelectionManager::SelectPrevious)
        .Method("SelectNext", &WeaponSelectionManager::SelectNext)
        .Method("NextButton", &WeaponSelectionManager::NextButton)
        .Method("BackButton", &WeaponSelectionManager::BackButton)
        .Method("PurchaseWeaponVirtual", &WeaponSelectionManager::PurchaseWeaponVirtual)
        .Method("InitializeScene", &WeaponSelectionManager::InitializeScene);
}

}  // namespace tessel
