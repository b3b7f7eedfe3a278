#include "kit/scenes/WeaponSelectionManager.h"

#include <algorithm>

#include "core/SharedEnums.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/AdsManager.h"

namespace tessel {

void WeaponSelectionManager::Awake() {
    GameManager& manager = GameManager::Instance();
    m_initialized = engine::Connect(manager.OnGameInitialized,
                                    [self = engine::Ref<WeaponSelectionManager>(this)] {
                                        if (self) self->InitializeController();
                                    });
    manager.InitializeGame();
    // Both selection screens share the one placement.
    switchyard::AdsManager::ShowAds(quillon::shared::PlacementNames::PlayerSelection);
}

void WeaponSelectionManager::InitializeController() {
    m_initialized.Disconnect();
    CurrentScene = Scenes::WeaponSelection;
    UpdateCoinsAmount();
    InitializeWeapons();
    GetWeaponInfo();
}

void WeaponSelectionManager::InitializeWeapons() {
    TSLSettings::SetTotalWeapons(static_cast<int32_t>(Weapons.size()));
    if (SaveData* save = SaveData::Instance())
        ItemSelection::SizeOwnership(save->WeaponsData, Weapons.size());
    TSL_SaveSystem::SaveProgress();
}

bool WeaponSelectionManager::HasCurrent() const {
    return currentWeapon >= 0 && static_cast<size_t>(currentWeapon) < Weapons.size();
}

bool WeaponSelectionManager::IsWeaponUnlocked() const {
    const SaveData* save = SaveData::Instance();
    return HasCurrent() && save && Weapons[currentWeapon].IsUnlocked(currentWeapon, *save);
}

void WeaponSelectionManager::GetWeaponInfo() {
    ItemSelection::Refresh refresh;
    refresh.current = static_cast<size_t>(std::max(currentWeapon, 0));
    refresh.infoEnabled = EnableWeaponInfo;
    refresh.lockItems = TSLSettings::GetLockWeapons();
    refresh.unlocked = IsWeaponUnlocked();
    refresh.itemWord = "Weapon";
    refresh.purchase = [self = engine::Ref<WeaponSelectionManager>(this)] {
        if (self) self->PurchaseWeaponVirtual();
    };
    ItemSelection::Show(Screen(), Items(), refresh);
}

void WeaponSelectionManager::SetSelectionButtonsState() {
    ItemSelection::SetBrowseButtons(Screen(), static_cast<size_t>(std::max(currentWeapon, 0)),
                                    Weapons.size());
}

void WeaponSelectionManager::UpdateCoinsAmount() {
    ItemSelection::ShowCoins(Screen());
}

// The browse buttons are disabled at the ends; a call past them (another binding) is ignored
// rather than leaving the index outside the list.
void WeaponSelectionManager::SelectPrevious() {
    if (currentWeapon <= 0) return;
    ButtonPressed();
    --currentWeapon;
    GetWeaponInfo();
}

void WeaponSelectionManager::SelectNext() {
    if (static_cast<size_t>(currentWeapon) + 1 >= Weapons.size()) return;
    ButtonPressed();
    ++currentWeapon;
    GetWeaponInfo();
}

void WeaponSelectionManager::PurchaseWeaponVirtual() {
    SaveData* save = SaveData::Instance();
    if (!HasCurrent() || !save) return;
    ItemSelection::SizeOwnership(save->WeaponsData, Weapons.size());
    ItemSelection::Purchase(Items()[currentWeapon], save->WeaponsData[currentWeapon].isUnlocked,
                            "Weapon Unlocked");
    UpdateCoinsAmount();
    GetWeaponInfo();
}

void WeaponSelectionManager::NextButton() {
    SceneNavigation::Next(StartLoadNextScene, CurrentScene, NextScene, EnableLoadingScreen,
                          [this] { GameManager::Instance().CurrentWeapon = currentWeapon + 1; });
}

void WeaponSelectionManager::BackButton() {
    LoadPreviousScene();
}

void WeaponSelectionManager::LoadPreviousScene() {
    SceneNavigation::Back(StartLoadNextScene,
                          SceneNavigation::SelectionBackTarget(
                              GameManager::Instance().CurrentGameMode, PreviousScene));
}

void WeaponSelectionManager::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

ItemSelection::Screen WeaponSelectionManager::Screen() const {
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

std::vector<ItemSelection::Item> WeaponSelectionManager::Items() const {
    std::vector<ItemSelection::Item> items;
    items.reserve(Weapons.size());
    for (const WeaponAttributes& weapon : Weapons) {
        items.push_back({.name = weapon.weaponName,
                         .model = weapon.weaponObject.get(),
                         .info = weapon.WeaponInfo,
                         .attributes = &weapon.Attributes,
                         .purchaseType = weapon.PurchaseType,
                         .price = weapon.VirtualItemPrice,
                         .levelRequired = weapon.LevelRequired});
    }
    return items;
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
