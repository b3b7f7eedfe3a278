#include "game/WeaponExtended.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "fps/weapons/Weapon.h"
#include "game/HUD.h"

namespace game {

void WeaponExtended::Awake() {
    fps::Weapon* weapon = KitWeapon();
    if (!weapon) {
        engine::Log::Error("WeaponExtended on {}: no fps::Weapon on the object", path());
        return;
    }
    engine::Ref<WeaponExtended> self(this);
    weapon->onReloadStart.AddListener([self] {
        if (self) self->SetReloading(true);
    });
    weapon->onReloadHalfway.AddListener([self] {
        if (self) self->SetReloading(false);
    });
}

// Runs only while the weapon's object is active, which is while the selector holds it.
void WeaponExtended::Update() {
    if (HUD* hud = HUD::Instance()) hud->UpdateAmmoText(FormatAmmo(currentAmmo(), ammo()));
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
    weapon->ammo += rounds;
    OnAmmoUpdated.Invoke();
}

void WeaponExtended::SetReloading(bool state) {
    isReloading = state;
    if (HUD* hud = HUD::Instance()) hud->ToggleWeaponSwitchButton(!state);
}

std::string WeaponExtended::FormatAmmo(int32_t loaded, int32_t reserve) {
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
