/*
 * Limits the player to the weapon chosen before the level, then cycles through owned slots on the
 * switch axis. Update first lets the delay run, then passes the axis direction to ProcessSwitch,
 * which searches for an owned slot and hands it to SwitchWeapon. currentIndex and oldIndex carry
 * the change from one to the other, and each switch restarts the delay.
 */
#include "game/CustomWeaponSwitching.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/InputExtended.h"
#include "kit/game/GameManager.h"

namespace game {

void CustomWeaponSwitching::Start() {
    // References set beforehand are kept; the lookup fills in empty ones.
    if (!inputExtended) inputExtended = object().GetComponent<InputExtended>();
    if (!weaponSelector) weaponSelector = object().GetComponent<fps::WeaponSelector>();
    fps::WeaponSelector* selector = weaponSelector.get();
    if (!selector) {
        engine::Log::Error("CustomWeaponSwitching on {}: no WeaponSelector; no weapon is carried",
                           path());
        return;
    }
    // Read once: the wrap-round in ProcessSwitch relies on this count matching the selector's
    // slots.
    maxWeaponCount = static_cast<int32_t>(selector->Weapons.size());
    CarryChosenWeapon(*selector);
}

// The weapon chosen before the level (one-based) is the only one carried. A number the rig has
// no slot for falls back to the first weapon, as an unknown character falls back to the first.
void CustomWeaponSwitching::CarryChosenWeapon(fps::WeaponSelector& selector) {
    if (maxWeaponCount == 0) return;
    // One-based to zero-based: with three slots, weapon 2 gives slot 1, while 0 gives -1 and 4
    // gives 3, which both fall back to slot 0.
    int32_t slot = tessel::GameManager::Instance().CurrentWeapon - 1;
    if (slot < 0 || slot >= maxWeaponCount) {
        engine::Log::Warning(
            "CustomWeaponSwitching on {}: weapon {} has no slot among {}; "
            "carrying weapon 1",
            path(), slot + 1, maxWeaponCount);
        slot = 0;
    }
    selector.CarryOnly(slot);
    // The held slot, so the first switch puts away the weapon actually drawn.
    currentIndex = slot;
    oldIndex = slot;
}

void CustomWeaponSwitching::Update() {
    if (!CanSwitchWeapon()) return;
    const InputExtended* input = inputExtended.get();
    if (!input) return;
    if (input->weaponSwitchingAxis > 0.0f)
        ProcessSwitch(true);
    else if (input->weaponSwitchingAxis < 0.0f)
        ProcessSwitch(false);
}

bool CustomWeaponSwitching::CanSwitchWeapon() {
    // Call it once a frame, as each call adds the frame's time. With a delay of 0.5 and frames of
    // 0.2 the counter reads 0.2, 0.4, 0.6, so the third frame may switch.
    if (switchDelayCounter < switchDelay)
        switchDelayCounter += static_cast<float>(runtime().time().deltaTime());
    return switchDelayCounter >= switchDelay;
}

void CustomWeaponSwitching::ProcessSwitch(bool next) {
    const fps::WeaponSelector* selector = weaponSelector.get();
    if (!selector || maxWeaponCount <= 0) return;
    // Going back is a step of count - 1, which keeps the remainder from turning negative: with
    // four slots, slot 0 goes to (0 + 3) % 4 = 3.
    int32_t step = next ? 1 : maxWeaponCount - 1;
    int32_t slot = currentIndex;
    // The last try lands on currentIndex again, so a player owning just that weapon switches to
    // the same slot.
    for (int32_t tried = 0; tried < maxWeaponCount; ++tried) {
        slot = (slot + step) % maxWeaponCount;
        if (!selector->Owns(slot)) continue;
        SwitchWeapon(slot);
        return;
    }
    engine::Log::Warning("CustomWeaponSwitching on {}: no weapon is owned; nothing to switch to",
                         path());
}

void CustomWeaponSwitching::SwitchWeapon(int32_t index) {
    // Saved before currentIndex is overwritten; the other overload needs both to know what to put
    // away.
    oldIndex = currentIndex;
    currentIndex = index;
    SwitchWeapon();
}

void CustomWeaponSwitching::SwitchWeapon() {
    if (fps::WeaponSelector* selector = weaponSelector.get()) {
        // Hide before select: when both indices are the same slot, the reverse order would put
        // away the weapon just drawn.
        selector->HideWeapon(oldIndex);
        selector->SelectWeapon(currentIndex);
    }
    switchDelayCounter = 0.0f;
}

void CustomWeaponSwitching::HideCurrentWeapon() {
    // currentIndex stays, so the next switch still counts from the hidden slot.
    if (fps::WeaponSelector* selector = weaponSelector.get()) selector->HideWeapon(currentIndex);
}

void CustomWeaponSwitching::Reflect(engine::TypeBuilder<CustomWeaponSwitching>& type) {
    type.Name("CustomWeaponSwitching")
        .Field("switchDelay", &CustomWeaponSwitching::switchDelay)
        .Field("switchDelayCounter", &CustomWeaponSwitching::switchDelayCounter)
        .Field("weaponSelector", &CustomWeaponSwitching::weaponSelector)
        .Field("inputExtended", &CustomWeaponSwitching::inputExtended)
        .Method("ProcessSwitch", &CustomWeaponSwitching::ProcessSwitch, "next")
        .Method("SwitchWeapon",
                static_cast<void (CustomWeaponSwitching::*)(int32_t)>(
                    &CustomWeaponSwitching::SwitchWeapon),
                "index")
        .Method("HideCurrentWeapon", &CustomWeaponSwitching::HideCurrentWeapon);
}

}  // namespace game
