/*
 * Checks which weapon objects are active as the selector draws, lowers and hides them.
 * SelectorScene builds the player, the slots and the HUD objects; each test then sets what is
 * owned and held, runs time, and compares the active flags of all slots at once. Drawing and
 * putting away take time, so the tests wait 0.5 s for a settled state and less to look into the
 * middle of a switch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"

namespace fps::test {
namespace {

// A player with three weapon slots (all three objects active, as authored), a crosshair and a
// reload button; the selector puts a weapon away 0.3 s after lowering it.
class SelectorScene : public ::testing::Test {
protected:
    // No frame runs in here, so a test can still set HaveWeapons and currentweapon before the
    // selector first updates.
    SelectorScene() {
        RegisterTypes(runtime.types());
        engine::Object& player = runtime.CreateObject("Player");
        for (const char* name : {"Pistol", "Rifle", "Shotgun"}) {
            engine::Object& weapon = runtime.CreateObject(name);
            weapon.transform().SetParent(&player.transform(), false);
            // A draw of 0.1 s is over well within the 0.5 s the tests wait, so isDrawn can be
            // checked after it.
            weapon.AddComponent<Weapon>().drawTime = 0.1f;
            weapons.push_back(&weapon);
        }
        crosshair = &runtime.CreateObject("Crosshair");
        reload = &runtime.CreateObject("ReloadButton");
        selector = &player.AddComponent<WeaponSelector>();
        // The order of this list gives the slot numbers: 0 Pistol, 1 Rifle, 2 Shotgun. Active()
        // reports in the same order.
        for (engine::Object* weapon : weapons) selector->Weapons.push_back(weapon->ref());
        selector->weaponCrosshair = crosshair->ref();
        selector->reloadButton = reload->ref();
    }

    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (engine::Object* weapon : weapons) active.push_back(weapon->activeSelf());
        return active;
    }

    engine::Runtime runtime;
    std::vector<engine::Object*> weapons;
    engine::Object* crosshair = nullptr;
    engine::Object* reload = nullptr;
    WeaponSelector* selector = nullptr;
};

TEST_F(SelectorScene, CarryingOnlyTheChosenWeaponOwnsAndShowsThatSlotAlone) {
    // The objects begin active, so the selector itself must have switched them off by the end of
    // this frame.
    runtime.RunFrames(1);  // start: nothing owned, nothing held
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(crosshair->activeSelf());

    selector->CarryOnly(1);
    runtime.RunFor(0.5);
    EXPECT_EQ(selector->HaveWeapons, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(selector->currentweapon, 1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(weapons[1]->GetComponent<Weapon>()->isDrawn());
    EXPECT_TRUE(crosshair->activeSelf());
    EXPECT_TRUE(reload->activeSelf());
}

TEST_F(SelectorScene, SelectingASlotNotOwnedChangesNothingAndSaysSo) {
    selector->HaveWeapons = {true, false, true};
    selector->currentweapon = 0;
    runtime.RunFor(0.5);
    ASSERT_EQ(Active(), (std::vector<bool>{true, false, false}));

    // Slot 1 exists but is not owned; -1, 3 and 7 lie outside the three slots. All must be refused
    // alike, without indexing out of range.
    for (int slot : {1, -1, 3, 7}) {
        // A new capture for each slot keeps an earlier message from satisfying a later check.
        engine::LogCapture log;
        selector->SelectWeapon(slot);
        runtime.RunFor(0.5);
        EXPECT_EQ(selector->currentweapon, 0) << slot;
        EXPECT_EQ(Active(), (std::vector<bool>{true, false, false})) << slot;
        EXPECT_TRUE(log.Contains("not owned")) << slot;
    }
}

TEST_F(SelectorScene, APutAwayWeaponDeactivatesLaterUnlessDrawnAgainFirst) {
    selector->HaveWeapons = {true, false, true};
    selector->currentweapon = 0;
    runtime.RunFor(0.5);

    selector->SelectWeapon(2);
    // 0.15 s is short of the 0.3 s delay, so old and new weapon are both active; the next 0.25 s
    // brings the total to 0.4 s and the old one is off.
    runtime.RunFor(0.15);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, true}));  // still lowering
    runtime.RunFor(0.25);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));

    // With one weapon a switch puts it away and draws it again at once: it stays out.
    selector->HideWeapon(2);
    selector->SelectWeapon(2);
    // Long enough for the 0.3 s put-away begun by HideWeapon to come due; drawing the weapon again
    // must have cancelled it.
    runtime.RunFor(0.5);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(weapons[2]->GetComponent<Weapon>()->isDrawn());
}

TEST_F(SelectorScene, HidingWeaponsPutsTheHeldOneAwayUntilCleared) {
    selector->HaveWeapons = {false, true, false};
    selector->currentweapon = 1;
    runtime.RunFor(0.5);

    selector->hideweapons = true;
    runtime.RunFor(0.5);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(crosshair->activeSelf());

    // Clearing the flag is enough: the weapon in currentweapon comes back without another
    // SelectWeapon call.
    selector->hideweapons = false;
    runtime.RunFor(0.5);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(crosshair->activeSelf());
}

}  // namespace
}  // namespace fps::test
