/*
 * Drives a weapon's ammo text and the HUD's switch button through a real runtime and reads the
 * results back from the HUD scene. The fixture gives a player a selector holding one rifle, which
 * carries both the kit weapon and its extension, and runs until the rifle is drawn. Tests then
 * change ammo, fire, reload or switch weapons, and advance the runtime before looking, since the
 * text follows on a later frame. The number format is checked on its own, without a runtime.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTestRuntime.h"
#include "HudTestScene.h"
#include "engine/core/Object.h"
#include "fps/RegisterTypes.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/WeaponExtended.h"

namespace game {
namespace {

TEST(WeaponExtendedFormat, EachCountShowsAtLeastTwoDigits) {
    struct Case {
        int32_t loaded, reserve;
        const char* shown;
    };
    // Two digits is a minimum, not a fixed width: 120 stays whole on either side, and 10 is the
    // first value that needs no padding.
    for (Case c : {Case{5, 30, "05 / 30"}, Case{7, 120, "07 / 120"}, Case{0, 0, "00 / 00"},
                   Case{120, 7, "120 / 07"}, Case{10, 9, "10 / 09"}})
        EXPECT_EQ(WeaponExtended::FormatAmmo(c.loaded, c.reserve), c.shown);
}

// A held kit weapon with 5 rounds loaded and 30 carried, reloading over 1 s, and the HUD.
class WeaponExtendedTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = folder.Start();
        fps::RegisterTypes(runtime->types());
        scene = std::make_unique<test::HudTestScene>(*runtime);
        engine::Object& player = runtime->CreateObject("Player");
        weaponObject = &runtime->CreateObject("Rifle");
        weaponObject->transform().SetParent(&player.transform(), false);
        weapon = &weaponObject->AddComponent<fps::Weapon>();
        weapon->currentAmmo = 5;
        weapon->ammo = 30;
        weapon->clipSize = 30;
        weapon->reloadTime = 1.0f;
        weapon->drawTime = 0.05f;
        extended = &weaponObject->AddComponent<WeaponExtended>();
        selector = &player.AddComponent<fps::WeaponSelector>();
        selector->Weapons = {weaponObject->ref()};
        selector->HaveWeapons = {true};
        selector->currentweapon = 0;
        // Drawing takes 0.05 s, so after 0.2 s the rifle is out and its text written; tests may
        // read "05 / 30" without another step.
        runtime->RunFor(0.2);
    }
    const std::string& AmmoText() const { return scene->hud->ammoText->text; }
    bool SwitchButtonShown() const { return scene->Shown(scene->hud->weaponSwitchButton); }

    // Destruction runs backwards through these: first the scene, then the runtime it was built on,
    // and the folder on disk last.
    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<test::HudTestScene> scene;
    engine::Object* weaponObject = nullptr;
    fps::Weapon* weapon = nullptr;
    WeaponExtended* extended = nullptr;
    fps::WeaponSelector* selector = nullptr;
};

TEST_F(WeaponExtendedTest, TheHeldWeaponShowsItsRoundsAndAPickUpOnTheNextFrame) {
    EXPECT_EQ(AmmoText(), "05 / 30");
    int updates = 0;
    extended->OnAmmoUpdated.AddListener([&] { ++updates; });
    // The pick-up goes to the reserve only: 30 + 12 = 42, with the 5 loaded rounds untouched.
    extended->UpdateAmmo(12);
    runtime->Step();
    EXPECT_EQ(AmmoText(), "05 / 42");
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(weapon->Fire());
    runtime->Step();
    EXPECT_EQ(AmmoText(), "04 / 42");
}

TEST_F(WeaponExtendedTest, AWeaponPutAwayNoLongerWritesTheText) {
    selector->HideWeapon(0);
    runtime->RunFor(0.5);
    ASSERT_FALSE(weaponObject->activeSelf());
    // A marker that no ammo count can produce, so any write by the hidden rifle would show. Its
    // reserve must still grow, 30 + 3 = 33.
    scene->hud->UpdateAmmoText("--");
    extended->UpdateAmmo(3);
    runtime->Step();
    EXPECT_EQ(AmmoText(), "--");
    EXPECT_EQ(weapon->ammo, 33);
}

TEST_F(WeaponExtendedTest, DuringASwitchOnlyTheWeaponNowHeldWritesTheText) {
    engine::Object& pistol = runtime->CreateObject("Pistol");
    pistol.transform().SetParent(&selector->transform(), false);
    auto& pistolWeapon = pistol.AddComponent<fps::Weapon>();
    pistolWeapon.currentAmmo = 7;
    pistolWeapon.ammo = 120;
    pistol.AddComponent<WeaponExtended>();
    selector->Weapons.push_back(pistol.ref());
    selector->HaveWeapons = {true, true};
    selector->SelectWeapon(1);
    runtime->RunFor(0.5);
    ASSERT_EQ(AmmoText(), "07 / 120");
    selector->SelectWeapon(0);  // the pistol stays out while it is lowered
    // Each frame is checked, because a single write by the lowered pistol would flicker on screen.
    // The pistol must still be active, or the check would prove nothing.
    for (int frame = 0; frame < 10; ++frame) {
        runtime->Step();
        ASSERT_TRUE(pistol.activeSelf());
        EXPECT_EQ(AmmoText(), "05 / 30") << "frame " << frame;
    }
}

TEST_F(WeaponExtendedTest, TheSwitchButtonIsHiddenForTheFirstHalfOfAReload) {
    ASSERT_TRUE(SwitchButtonShown());
    ASSERT_TRUE(weapon->Reload());
    // The reload lasts 1 s, so its half-way point is at 0.5 s. The three runs stop at 0.25 s, 0.6
    // s and 1.1 s: before it, after it, and past the end.
    runtime->RunFor(0.25);
    EXPECT_TRUE(extended->isReloading);
    EXPECT_FALSE(SwitchButtonShown());
    runtime->RunFor(0.35);  // past half-way, the reload still running
    EXPECT_TRUE(weapon->isReloading());
    EXPECT_FALSE(extended->isReloading);
    EXPECT_TRUE(SwitchButtonShown());
    runtime->RunFor(0.5);
    // Filling the clip of 30 from 5 takes 25 rounds out of the 30 carried, which leaves 5.
    EXPECT_EQ(AmmoText(), "30 / 05");
}

TEST_F(WeaponExtendedTest, AReloadCutShortByPuttingTheWeaponAwayGivesTheButtonBack) {
    ASSERT_TRUE(weapon->Reload());
    runtime->RunFor(0.1);
    ASSERT_FALSE(SwitchButtonShown());
    // The reload is cut at 0.1 s, ahead of the half-way point that gives the button back in an
    // undisturbed reload.
    selector->HideWeapon(0);
    runtime->RunFor(0.5);
    EXPECT_FALSE(extended->isReloading);
    EXPECT_TRUE(SwitchButtonShown());
}

}  // namespace
}  // namespace game
