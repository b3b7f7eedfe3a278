#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"

namespace fps {
class Weapon;
class WeaponSelector;
}  // namespace fps

namespace game {

// The game's layer on one weapon of the weapons kit, on the object of its fps::Weapon: shows the
// weapon's rounds on the HUD while the player's selector holds it, takes ammunition pick-ups, and
// hides the HUD's switch button for the first half of each reload, so a touch player cannot switch
// away from a reload that has not yet committed. The rounds stay the kit weapon's own counts, which
// its shots and reloads change; this reads and adds to them.
class WeaponExtended : public engine::Component {
public:
    bool isReloading = false;
    // Run after a pick-up added to the reserve.
    engine::EventList OnAmmoUpdated;

    // [rounds] carried besides the clip, and loaded in the clip; 0 without a kit weapon.
    int32_t ammo() const;
    int32_t currentAmmo() const;

    // Adds `rounds` to the reserve (pick-ups).
    void UpdateAmmo(int32_t rounds);
    // Hides the HUD's switch button while `state`; the kit's reload calls it at its start (true)
    // and half-way (false).
    void SetReloading(bool state);

    // "05 / 30": each count with at least two digits.
    static std::string FormatAmmo(int32_t loaded, int32_t reserve);

    static void Reflect(engine::TypeBuilder<WeaponExtended>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    fps::Weapon* KitWeapon() const;
    bool IsHeld() const;

    engine::Ref<fps::WeaponSelector> m_selector;  // the player's, above this weapon
};

}  // namespace game
