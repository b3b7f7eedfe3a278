/*
 * Connects the kit weapon on the same object to the HUD and to pick-ups. Awake subscribes to the
 * weapon's reload events, which drive SetReloading, and remembers the selector above; Update
 * writes the counts each frame while IsHeld agrees. No count is stored here: the accessors and
 * UpdateAmmo look the weapon up through KitWeapon on every call.
 */
#include "game/WeaponExtended.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/HUD.h"

namespace game {

void WeaponExtended::Awake() {
    fps::Weapon* weapon = KitWeapon();
    if (!weapon) {
        engine::Log::Error("WeaponExtended on {}: no fps::Weapon on the object", path());
        return;
    }
    if (auto* selector = object().GetComponentInParent<fps::WeaponSelector>())
        m_selector = selector;
    // The listeners capture a Ref instead of a bare this, so that an event raised after the
    // component is gone finds self null and does nothing.
    engine::Ref<WeaponExtended> self(this);
    weapon->onReloadStart.AddListener([self] {
        if (self) self->SetReloading(true);
    });
    weapon->onReloadHalfway.AddListener([self] {
        if (self) self->SetReloading(false);
    });
}

void WeaponExtended::Update() {
    if (!IsHeld()) return;
    if (HUD* hud = HUD::Instance()) hud->UpdateAmmoText(FormatAmmo(currentAmmo(), ammo()));
}

// A weapon being put away stays active for the selector's hideDelay; only the one held writes,
// so the text does not flicker between the two during a switch. Without a selector above it,
// active means held.
bool WeaponExtended::IsHeld() const {
    const fps::WeaponSelector* selector = m_selector.get();
    if (!selector) return true;
    int slot = selector->currentweapon;
    // The range is tested before indexing, so a negative slot or one past the end counts as not
    // held.
    return slot >= 0 && slot < static_cast<int>(selector->Weapons.size()) &&
           selector->Weapons[slot].get() == &object();
}

int32_t WeaponExtended::ammo() const {
    const fps::Weapon* weapon = KitWeapon();
    return weapon ? weapon->ammo : 0;
}

int32_t WeaponExtended::currentAmmo() const {
    const fps::Weapon* weapon = KitWeapon();
    return weapon ? weapon->currentAmmo : 0;
}

void WeaponExtended::UpdateAmmo(int32_t rounds) {
    fps::Weapon* weapon = KitWeapon();
    if (!weapon) {
        engine::Log::Warning("WeaponExtended on {}: no fps::Weapon takes {} rounds", path(),
                             rounds);
        return;
    }
    // Added before the event, so listeners read the new reserve: 30 plus a pick-up of 15 is
    // already 45 for them.
    weapon->ammo += rounds;
    OnAmmoUpdated.Invoke();
}

void WeaponExtended::SetReloading(bool state) {
    isReloading = state;
    if (HUD* hud = HUD::Instance()) hud->ToggleWeaponSwitchButton(!state);
}

std::string WeaponExtended::FormatAmmo(int32_t loaded, int32_t reserve) {
    // Two digits are a minimum, not a limit: 7 and 120 give "07 / 120".
    return fmt::format("{:02} / {:02}", loaded, reserve);
}

fps::Weapon* WeaponExtended::KitWeapon() const {
    return object().GetComponent<fps::Weapon>();
}

void WeaponExtended::Reflect(engine::TypeBuilder<WeaponExtended>& type) {
    type.Name("WeaponExtended")
        .Field("isReloading", &WeaponExtended::isReloading)
        .Field("OnAmmoUpdated", &WeaponExtended::OnAmmoUpdated)
        .Method("UpdateAmmo", &WeaponExtended::UpdateAmmo, "ammo")
        .Method("SetReloading", &WeaponExtended::SetReloading, "state");
}

}  // namespace game
