#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Object;
}

namespace fps {

// The player's weapon slots, on the player object: which are owned, which one is held. Draws a
// weapon by activating its object (its Weapon raises itself) and puts one away by lowering it
// and deactivating it hideDelay later. The game's switching and pick-ups call SelectWeapon,
// HideWeapon and CarryOnly; the player controller sets `hideweapons` while it climbs.
class WeaponSelector : public engine::Component {
public:
    // One object per slot; owned slots are drawn from here.
    std::vector<engine::Ref<engine::Object>> Weapons;
    // Per slot; a missing entry is not owned.
    std::vector<bool> HaveWeapons;
    // The slot held (or last held); -1 before any.
    int currentweapon = -1;
    // While true the held weapon is put away; when it turns false again it is drawn.
    bool hideweapons = false;
    float hideDelay = 0.3f;  // [seconds, game time] from putting away to deactivation
    // Shown while a weapon is drawn, hidden at start.
    engine::Ref<engine::Object> weaponCrosshair;
    engine::Ref<engine::Object> reloadButton;
    // Shown instead of weaponCrosshair while no weapon is drawn.
    engine::Ref<engine::Object> normalCrosshair;

    // Draws an owned slot and makes it current, putting away the one held before. An unknown or
    // unowned slot changes nothing (logged).
    void SelectWeapon(int slot);
    // Puts the slot's weapon away; it deactivates hideDelay later unless drawn again first.
    void HideWeapon(int slot);
    // Owns `slot` alone and draws it: the weapon chosen before the level.
    void CarryOnly(int slot);
    bool Owns(int slot) const;

    static void Reflect(engine::TypeBuilder<WeaponSelector>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Draw(int slot);
    void ShowWeaponHud(bool shown);
    engine::Object* WeaponAt(int slot) const;
    void CancelPendingHide(int slot);

    bool m_hidden = false;  // hideweapons as last acted on
    std::vector<engine::InvokeHandle> m_pendingHides;
};

}  // namespace fps
