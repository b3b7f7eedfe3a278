/*
 * Opens the weapon selection screen on a small runtime and checks how it sizes the saved weapon
 * list, sells a weapon, locks the play button and leads on to gameplay. OpenWeaponScreen builds
 * the screen and returns pointers to the parts the tests read or press. The save has to be
 * prepared before the screen opens, because opening it already works on the stored weapon list.
 * Effects on the save are read back through ReloadSave, those on the screen through its texts and
 * buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionScreenFixture.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "kit/scenes/WeaponSelectionManager.h"

namespace tessel {
namespace {

using test::SelectionRuntime;

// The two default attributes match the default of two fill bars in OpenWeaponScreen, so a weapon
// made without its own list has no bar mismatch.
WeaponAttributes Weapon(std::string name, ItemPurchaseTypes type, int32_t price = 0,
                        int32_t levelRequired = 0, std::vector<int32_t> attributes = {40, 80}) {
    WeaponAttributes weapon;
    weapon.weaponName = std::move(name);
    weapon.WeaponInfo = "How to get " + weapon.weaponName;
    weapon.PurchaseType = type;
    weapon.VirtualItemPrice = price;
    weapon.LevelRequired = levelRequired;
    weapon.Attributes = std::move(attributes);
    return weapon;
}

struct WeaponScreen {
    WeaponSelectionManager* screen = nullptr;
    engine::Text* name = nullptr;
    engine::Text* coins = nullptr;
    engine::Button* purchase = nullptr;
    engine::Button* play = nullptr;
    std::vector<engine::Object*> models;
};

// Only the elements the weapon screen's differences need; the rest stay unassigned, which the
// screen must tolerate.
WeaponScreen OpenWeaponScreen(SelectionRuntime& rt, std::vector<WeaponAttributes> weapons,
                              size_t barCount = 2) {
    WeaponScreen s;
    // Stays alive until the function returns, so the screen wakes with its weapons and UI fields
    // filled in, although it is added before they are set.
    engine::Runtime::AwakeBatch batch(*rt.runtime);
    s.name = &rt.MakeText("Name");
    s.coins = &rt.MakeText("Coins");
    s.purchase = &rt.MakeButton("Purchase");
    s.play = &rt.MakeButton("Play");
    for (size_t i = 0; i < weapons.size(); ++i) {
        s.models.push_back(&rt.Make("Model" + std::to_string(i)));
        weapons[i].weaponObject = s.models.back();
    }
    s.screen = &rt.Make("WeaponSelection").AddComponent<WeaponSelectionManager>();
    s.screen->Weapons = std::move(weapons);
    WeaponSelection_UI& ui = s.screen->SelectionUI;
    ui.WeaponName = s.name;
    ui.CoinsAmount = s.coins;
    ui.PurchaseButton_Virtual = s.purchase;
    ui.PlayLevel = s.play;
    for (size_t i = 0; i < barCount; ++i) ui.AtrributeFillBars.emplace_back(&rt.MakeBar("Bar", 0));
    return s;
}

// One weapon per case: free from the start, locked until level 3, and for sale at 250 coins.
const std::vector<WeaponAttributes> kThreeWeapons = {
    Weapon("Pistol", ItemPurchaseTypes::None),
    Weapon("Rifle", ItemPurchaseTypes::LevelBased, 0, 3),
    Weapon("Shotgun", ItemPurchaseTypes::VirtualItem, 250),
};

TEST(WeaponSelectionManager, SizesTheWeaponListAndBuysIntoIt) {
    SelectionRuntime rt;
    SaveData& save = rt.PrepareSave(1, 300);
    save.PlayersData = {PlayerData(true)};
    WeaponScreen s = OpenWeaponScreen(rt, kThreeWeapons);
    EXPECT_EQ(TSLSettings::GetTotalWeapons(), 3);
    // Opening the screen has already saved a list of the configured size with its first weapon
    // unlocked.
    EXPECT_EQ(rt.ReloadSave().WeaponsData,
              (std::vector<WeaponData>{WeaponData(true), WeaponData(false), WeaponData(false)}));
    EXPECT_EQ(s.screen->CurrentScene, Scenes::WeaponSelection);

    s.screen->SelectNext();
    s.screen->SelectNext();
    ASSERT_EQ(s.name->text, "Shotgun");
    s.purchase->Press();

    const engine::AlertRecord* alert = rt.runtime->services().alerts().top();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "Weapon Unlocked");
    EXPECT_EQ(alert->message, "You have unlocked Shotgun.");
    SaveData saved = rt.ReloadSave();
    // 300 coins less the price of 250.
    EXPECT_EQ(saved.Coins, 50);
    EXPECT_TRUE(saved.WeaponsData[2].isUnlocked);
    EXPECT_EQ(saved.PlayersData, std::vector<PlayerData>{PlayerData(true)})
        << "characters are not touched";
    EXPECT_EQ(s.coins->text, "50");
    EXPECT_TRUE(s.play->interactable);
}

TEST(WeaponSelectionManager, FollowsTheWeaponLockSwitchAndNamesTheWeaponInBarErrors) {
    SelectionRuntime rt;
    rt.PrepareSave(1, 0);
    TSLSettings::Instance().LockPlayers = false;
    engine::LogCapture log;
    std::vector<WeaponAttributes> weapons = kThreeWeapons;
    // Three values against two bars on the second weapon; the message counts weapons from 1, so
    // index 1 is reported as # 2.
    weapons[1].Attributes = {1, 2, 3};
    WeaponScreen s = OpenWeaponScreen(rt, weapons);
    s.screen->SelectNext();
    EXPECT_FALSE(s.play->interactable) << "the character switch does not open weapons";
    EXPECT_TRUE(log.Contains(
        "Quanitity of UI attribute fillbars and Weapon # 2 atrributes do not match !"));
}

TEST(WeaponSelectionManager, NextStoresTheWeaponAndGoesThroughTheLoadingScreen) {
    SelectionRuntime rt;
    rt.PrepareSave(3, 0);
    WeaponScreen s = OpenWeaponScreen(rt, kThreeWeapons);
    s.screen->SelectNext();
    s.screen->NextButton();
    s.screen->NextButton();
    GameManager& manager = GameManager::Instance();
    // Stored counting from 1: one step from Pistol reaches index 1, kept as 2. The second press of
    // Next leaves it there.
    EXPECT_EQ(manager.CurrentWeapon, 2);
    EXPECT_EQ(manager.SessionStartScene, Scenes::WeaponSelection);
    EXPECT_EQ(manager.NextSceneToLoad, Scenes::GamePlay);
    EXPECT_EQ(rt.SceneAfterAFrame(), "LoadingScreen");
}

}  // namespace
}  // namespace tessel
