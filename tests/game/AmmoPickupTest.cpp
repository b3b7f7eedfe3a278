/*
 * Checks that an ammo box adds its rounds to the held weapon, works a single time and then removes
 * itself. The fixture steps the runtime around the weapon choice, so each test begins with slot 1
 * held and 90 rounds in both guns.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/AmmoPickup.h"

namespace game {
namespace {

// A selector with two owned guns, the second held, and a box of 20 rounds.
class AmmoPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object& player = runtime.CreateObject("Player");
        for (engine::Object*& gun : guns) {
            gun = &runtime.CreateObject("Gun");
            gun->transform().SetParent(&player.transform(), false);
            gun->AddComponent<fps::Weapon>().ammo = 90;
            gun->SetActive(false);
        }
        selector = &player.AddComponent<fps::WeaponSelector>();
        selector->Weapons = {guns[0], guns[1]};
        selector->HaveWeapons = {true, true};
        box = &runtime.CreateObject("AmmoBox");
        pickup = &box->AddComponent<AmmoPickup>();
        pickup->ammoAmount = 20;
        // One frame runs before the choice and one after it, so the selector has started when slot
        // 1 is selected.
        runtime.Step();
        selector->SelectWeapon(1);
        runtime.Step();
    }
    int Ammo(int slot) const { return guns[slot]->GetComponent<fps::Weapon>()->ammo; }

    engine::Runtime runtime;
    engine::Object* guns[2] = {nullptr, nullptr};
    fps::WeaponSelector* selector = nullptr;
    engine::Object* box = nullptr;
    AmmoPickup* pickup = nullptr;
};

TEST_F(AmmoPickupTest, RoundsGoOnlyToTheHeldWeaponOnceAndTheBoxGoesAfterItsSound) {
    pickup->Interact();
    // 90 + 20 = 110; the second use below must not make it 130.
    EXPECT_EQ(Ammo(1), 110);
    EXPECT_EQ(Ammo(0), 90);

    runtime.RunFor(0.1);
    pickup->Interact();  // still there, already used
    EXPECT_EQ(Ammo(1), 110);
    EXPECT_NE(runtime.Find("AmmoBox"), nullptr);

    // About 0.4 s after use (0.1 + 0.3) the box must be gone. It is looked up by name, as the
    // stored pointers end with the object.
    runtime.RunFor(0.3);
    EXPECT_EQ(runtime.Find("AmmoBox"), nullptr);
}

TEST_F(AmmoPickupTest, WithNoWeaponHeldTheBoxStays) {
    // Slot -1 stands for empty hands; the box must remain well past the time a used one takes to
    // vanish.
    selector->currentweapon = -1;
    pickup->Interact();
    runtime.RunFor(0.5);
    EXPECT_NE(runtime.Find("AmmoBox"), nullptr);
    EXPECT_EQ(Ammo(0), 90);
    EXPECT_EQ(Ammo(1), 90);
}

}  // namespace
}  // namespace game
