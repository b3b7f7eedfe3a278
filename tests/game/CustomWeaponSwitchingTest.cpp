/*
 * Checks which weapon slot the player carries at the start and how the switcher moves between
 * owned slots. Input is fed as a virtual button or wheel movement and passes through the runtime's
 * frames to the switcher, which works on the selector's slot lists; the last test calls the
 * switcher directly. Results are read from the selector's current slot, the active weapon objects
 * and the log. StartOwning must run before any switching, as it lets the start-up choice happen
 * and then sets ownership.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "fps/RegisterTypes.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/CustomWeaponSwitching.h"
#include "game/InputExtended.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

// A player with five weapon slots, the switcher and its input reader; frames are 1/60 s.
class WeaponSwitchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A test may call SetUp again for each of its cases. The old runtime is dropped first, so
        // that two never exist at once, and the weapon pointers into it are cleared with it.
        runtime.reset();
        weapons.clear();
        runtime = folder.Start();
        fps::RegisterTypes(runtime->types());
        runtime->input().Configure({{.name = "Mouse ScrollWheel", .mouseAxis = "wheel"}},
                                   {{.name = "Interact"}});
        player = &runtime->CreateObject("Player");
        for (int slot = 0; slot < 5; ++slot) {
            engine::Object& weapon = runtime->CreateObject("Weapon" + std::to_string(slot));
            weapon.transform().SetParent(&player->transform(), false);
            weapon.AddComponent<fps::Weapon>().drawTime = 0.05f;
            weapons.push_back(&weapon);
        }
        player->AddComponent<InputExtended>();
        selector = &player->AddComponent<fps::WeaponSelector>();
        // Weapons are added in creation order, so an index into the test's list is also the
        // selector's slot number.
        for (engine::Object* weapon : weapons) selector->Weapons.push_back(weapon->ref());
        switcher = &player->AddComponent<CustomWeaponSwitching>();
        switcher->switchDelay = 0.5f;
    }
    // Starts with CurrentWeapon (one-based) carried, then hands over `owned` as the owned slots.
    void StartOwning(int32_t chosen, std::vector<bool> owned = {}) {
        tessel::GameManager::Instance().CurrentWeapon = chosen;
        runtime->Step();
        // Ownership is replaced after the first frame, because start-up leaves just the chosen
        // slot owned and would overwrite an earlier list. The second that follows covers the 0.05
        // s draw and the 0.5 s switch delay.
        if (!owned.empty()) selector->HaveWeapons = owned;
        runtime->RunFor(1.0);
    }
    // A tap of the on-screen switch button, then `seconds` of play.
    void TapSwitch(double seconds) {
        // Held for one frame and released before the rest of the time runs, so it counts as a
        // single press.
        runtime->input().FeedVirtualButton("SwitchWeapon", true);
        runtime->Step();
        runtime->input().FeedVirtualButton("SwitchWeapon", false);
        runtime->RunFor(seconds);
    }
    void ScrollBack(double seconds) {
        runtime->input().FeedMouse(0.0f, 0.0f, -1.0f);
        runtime->RunFor(seconds);
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (engine::Object* weapon : weapons) active.push_back(weapon->activeSelf());
        return active;
    }
    static std::vector<bool> OnlySlot(int slot) {
        std::vector<bool> only(5, false);
        only[slot] = true;
        return only;
    }

    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* player = nullptr;
    std::vector<engine::Object*> weapons;
    fps::WeaponSelector* selector = nullptr;
    CustomWeaponSwitching* switcher = nullptr;
};

TEST_F(WeaponSwitchingTest, StartCarriesOnlyTheChosenWeaponAndDrawsIt) {
    struct Case {
        int32_t chosen;
        int carried;
    };
    // A number the rig has no slot for carries the first weapon rather than none.
    for (Case c : {Case{1, 0}, Case{3, 2}, Case{5, 4}, Case{6, 0}, Case{0, 0}}) {
        SCOPED_TRACE("CurrentWeapon " + std::to_string(c.chosen));
        SetUp();
        // Every slot is marked owned beforehand, so the check below proves that start-up takes the
        // others away.
        selector->HaveWeapons.assign(5, true);
        engine::LogCapture log;
        StartOwning(c.chosen);
        EXPECT_EQ(selector->HaveWeapons, OnlySlot(c.carried));
        EXPECT_EQ(selector->currentweapon, c.carried);
        EXPECT_EQ(Active(), OnlySlot(c.carried));
        EXPECT_EQ(switcher->maxWeaponCount, 5);
        // The message is expected for 6 and 0 alone; 1, 3 and 5 map to slots 0, 2 and 4 without
        // it.
        EXPECT_EQ(log.Contains("has no slot among 5"), c.chosen < 1 || c.chosen > 5);
    }
}

TEST_F(WeaponSwitchingTest, SwitchingVisitsOnlyOwnedSlotsAndWrapsBothWays) {
    StartOwning(2, {false, true, false, true, false});
    TapSwitch(1.0);  // 1 → 3
    EXPECT_EQ(selector->currentweapon, 3);
    EXPECT_EQ(Active(), OnlySlot(3));
    TapSwitch(1.0);  // 3 → 4 → 0 → 1
    EXPECT_EQ(selector->currentweapon, 1);
    EXPECT_EQ(Active(), OnlySlot(1));
    ScrollBack(1.0);  // 1 → 0 → 4 → 3
    // The old index keeps the slot just left, here 1, not the unowned slots passed on the way.
    EXPECT_EQ(switcher->oldIndex, 1);
    EXPECT_EQ(selector->currentweapon, 3);
    EXPECT_EQ(Active(), OnlySlot(3));
}

TEST_F(WeaponSwitchingTest, ASecondPressWithinTheSwitchDelayIsIgnored) {
    StartOwning(1, {true, true, true, false, false});
    TapSwitch(0.2);
    EXPECT_EQ(selector->currentweapon, 1);
    TapSwitch(0.1);  // 0.2 s after the switch
    EXPECT_EQ(selector->currentweapon, 1);
    runtime->RunFor(0.3);
    // About 0.63 s after the first press but just 0.42 s after the ignored one, so an ignored
    // press must not restart the 0.5 s delay. Nor may it be queued: a late switch to 2 would make
    // this tap move on to 0.
    TapSwitch(0.1);  // past the delay
    EXPECT_EQ(selector->currentweapon, 2);
}

TEST_F(WeaponSwitchingTest, OneOwnedWeaponIsPutAwayAndDrawnAgain) {
    StartOwning(3);
    auto* weapon = weapons[2]->GetComponent<fps::Weapon>();
    ASSERT_TRUE(weapon->isDrawn());
    // One frame plus 0.02 s is about 0.04 s, less than the 0.05 s draw time, so the weapon is
    // caught midway. The search has come round to the slot it began from.
    TapSwitch(0.02);
    EXPECT_FALSE(weapon->isDrawn());  // being raised again
    runtime->RunFor(0.5);
    EXPECT_TRUE(weapon->isDrawn());
    EXPECT_EQ(Active(), OnlySlot(2));
}

TEST_F(WeaponSwitchingTest, WithNoOwnedSlotTheSearchEndsAndNothingChanges) {
    // Five false entries, not an empty list, which StartOwning would take as no change. Slot 1 is
    // already drawn by then and stays in hand.
    StartOwning(2, std::vector<bool>(5, false));
    engine::LogCapture log;
    // Both directions are tried, since each search must stop after going round without finding an
    // owned slot.
    switcher->ProcessSwitch(true);
    switcher->ProcessSwitch(false);
    EXPECT_TRUE(log.Contains("no weapon is owned"));
    EXPECT_EQ(switcher->currentIndex, 1);
    EXPECT_EQ(switcher->oldIndex, 1);
    runtime->RunFor(0.5);
    EXPECT_EQ(Active(), OnlySlot(1));
}

}  // namespace
}  // namespace game
