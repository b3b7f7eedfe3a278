/*
 * Keeps one slot current and moves weapons in and out by activating their objects. Putting away
 * happens in two steps: HideWeapon lowers the weapon now and schedules its deactivation, and Draw
 * cancels that schedule before raising it again. SelectWeapon and CarryOnly are built on these
 * two, while Update calls them when `hideweapons` changes. The crosshairs and reload button follow
 * the current slot.
 */
#include "fps/weapons/WeaponSelector.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "fps/weapons/Weapon.h"

namespace fps {

// Only the held weapon stays out; the others wait inactive until drawn.
void WeaponSelector::Start() {
    for (int slot = 0; slot < static_cast<int>(Weapons.size()); ++slot) {
        // At start the other weapons go inactive at once, without lowering or delay.
        engine::Object* weapon = WeaponAt(slot);
        if (weapon && slot != currentweapon) weapon->SetActive(false);
    }
    // Start has already acted on this value, so Update waits for the next change.
    m_hidden = hideweapons;
    if (Owns(currentweapon) && !hideweapons)
        Draw(currentweapon);
    else
        ShowWeaponHud(false);
}

void WeaponSelector::Update() {
    if (hideweapons == m_hidden) return;
    m_hidden = hideweapons;
    if (hideweapons)
        HideWeapon(currentweapon);
    else if (Owns(currentweapon))
        Draw(currentweapon);
}

bool WeaponSelector::Owns(int slot) const {
    // The size test must come before the index, as HaveWeapons may be shorter than Weapons.
    return slot >= 0 && slot < static_cast<int>(HaveWeapons.size()) && HaveWeapons[slot] &&
           slot < static_cast<int>(Weapons.size());
}

void WeaponSelector::SelectWeapon(int slot) {
    if (!Owns(slot)) {
        engine::Log::Warning("{}: SelectWeapon({}): the slot is not owned; the held weapon stays",
                             path(), slot);
        return;
    }
    // Must run before currentweapon changes, because HideWeapon hides the HUD only for the current
    // slot. Choosing the held slot again skips the hiding.
    if (currentweapon != slot && Owns(currentweapon)) HideWeapon(currentweapon);
    currentweapon = slot;
    // While weapons are hidden only the choice is stored; Update draws it once `hideweapons` turns
    // false.
    if (!hideweapons) Draw(slot);
}

void WeaponSelector::HideWeapon(int slot) {
    engine::Object* weapon = WeaponAt(slot);
    if (!weapon) return;
    if (slot == currentweapon) ShowWeaponHud(false);
    if (auto* behaviour = weapon->GetComponent<Weapon>()) behaviour->Holster();
    // Leaves one timer per slot at most; hiding again restarts the delay.
    CancelPendingHide(slot);
    // The callback keeps a Ref and resolves it when it fires, since the object may be gone by
    // then.
    engine::Ref<engine::Object> held = weapon->ref();
    m_pendingHides[slot] = Invoke(
        [held] {
            if (engine::Object* put = held.get()) put->SetActive(false);
        },
        hideDelay);
}

void WeaponSelector::CarryOnly(int slot) {
    if (slot < 0 || slot >= static_cast<int>(Weapons.size())) {
        engine::Log::Warning("{}: CarryOnly({}): no such slot among {} weapons", path(), slot,
                             Weapons.size());
        return;
    }
    // Ownership is rewritten before SelectWeapon, which would otherwise refuse the slot. With
    // three weapons and slot 1 this gives false, true, false.
    HaveWeapons.assign(Weapons.size(), false);
    HaveWeapons[slot] = true;
    for (int other = 0; other < static_cast<int>(Weapons.size()); ++other)
        if (other != slot) HideWeapon(other);
    SelectWeapon(slot);
}

void WeaponSelector::Draw(int slot) {
    engine::Object* weapon = WeaponAt(slot);
    if (!weapon) return;
    // Without this, a hide scheduled a moment ago would deactivate the weapon just drawn.
    CancelPendingHide(slot);
    // A weapon still being lowered is active, so activating it would not run OnEnable; it has to
    // be raised directly.
    if (weapon->activeSelf()) {
        if (auto* behaviour = weapon->GetComponent<Weapon>()) behaviour->Draw();
    } else {
        weapon->SetActive(true);  // the weapon raises itself as it is enabled
    }
    ShowWeaponHud(true);
}

void WeaponSelector::ShowWeaponHud(bool shown) {
    if (engine::Object* crosshair = weaponCrosshair.get()) crosshair->SetActive(shown);
    if (engine::Object* button = reloadButton.get()) button->SetActive(shown);
    if (engine::Object* crosshair = normalCrosshair.get()) crosshair->SetActive(!shown);
}

engine::Object* WeaponSelector::WeaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(Weapons.size())) return nullptr;
    return Weapons[slot].get();
}

void WeaponSelector::CancelPendingHide(int slot) {
    // Grows to match Weapons on first use. The slot is not checked here: callers must have had a
    // weapon from WeaponAt first.
    if (m_pendingHides.size() < Weapons.size()) m_pendingHides.resize(Weapons.size());
    if (m_pendingHides[slot]) CancelInvoke(m_pendingHides[slot]);
    m_pendingHides[slot] = {};
}

void WeaponSelector::Reflect(engine::TypeBuilder<WeaponSelector>& type) {
    type.Name("WeaponSelector")
        .Field("Weapons", &WeaponSelector::Weapons)
        .Field("HaveWeapons", &WeaponSelector::HaveWeapons)
        .Field("currentweapon", &WeaponSelector::currentweapon)
        .Field("hideweapons", &WeaponSelector::hideweapons)
        .Field("hideDelay", &WeaponSelector::hideDelay)
        .Field("weaponCrosshair", &WeaponSelector::weaponCrosshair)
        .Field("reloadButton", &WeaponSelector::reloadButton)
        .Field("normalCrosshair", &WeaponSelector::normalCrosshair)
        .Method("SelectWeapon", &WeaponSelector::SelectWeapon, "slot")
        .Method("HideWeapon", &WeaponSelector::HideWeapon, "slot")
        .Method("CarryOnly", &WeaponSelector::CarryOnly, "slot");
}

}  // namespace fps
