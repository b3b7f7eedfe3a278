/*
 * Gives ammunition to the weapon in hand when the pick-up is used. Interact finds the selector,
 * takes the weapon in its current slot, adds the rounds, and leaves the object alive briefly so
 * its own audio source can finish.
 */
#include "game/AmmoPickup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "fps/weapons/Weapon.h"
#include "fps/weapons/WeaponSelector.h"

namespace game {
namespace {

constexpr double kAmmoRemoveDelay = 0.3;  // [seconds, game time] for the pick-up sound

fps::Weapon* WeaponHeldBy(const fps::WeaponSelector& selector) {
    int slot = selector.currentweapon;
    // A slot outside the list counts as no weapon held, as does an empty slot or an object without
    // a Weapon.
    if (slot < 0 || slot >= static_cast<int>(selector.Weapons.size())) return nullptr;
    engine::Object* weapon = selector.Weapons[slot].get();
    return weapon ? weapon->GetComponent<fps::Weapon>() : nullptr;
}

}  // namespace

void AmmoPickup::Start() {
    m_audioSource = object().GetComponent<engine::AudioSource>();
}

void AmmoPickup::Interact() {
    if (m_used) return;
    // Looked up when used: the character playing is made active only as the level starts.
    auto* selector = runtime().FindObjectOfType<fps::WeaponSelector>();
    fps::Weapon* weapon = selector ? WeaponHeldBy(*selector) : nullptr;
    // Leaves before m_used is set, so the pick-up can be tried again once a weapon is held.
    if (!weapon) {
        engine::Log::Warning("{}: no weapon is held; the ammunition stays", path());
        return;
    }
    m_used = true;
    weapon->ammo += ammoAmount;
    engine::AudioSource* source = m_audioSource.get();
    if (source && !pickedupSound.empty()) source->PlayOneShot(pickedupSound);
    // Delayed because the audio source sits on this same object and would go with it.
    runtime().Destroy(object(), kAmmoRemoveDelay);
}

void AmmoPickup::Reflect(engine::TypeBuilder<AmmoPickup>& type) {
    type.Name("AmmoPickup")
        .Field("ammoAmount", &AmmoPickup::ammoAmount)
        .Field("pickedupSound", &AmmoPickup::pickedupSound)
        .Method("Interact", &AmmoPickup::Interact);
}

}  // namespace game
