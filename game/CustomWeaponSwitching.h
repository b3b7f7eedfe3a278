#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace fps {
class WeaponSelector;
}

namespace game {

class InputExtended;

// Cycles the player through the weapons they own when InputExtended's switch axis moves (the
// scroll wheel, the on-screen switch button), at most once per switchDelay. On the player
// object next to the weapons kit's selector, which it hands the weapon chosen before the level
// when it starts.
class CustomWeaponSwitching : public engine::Component {
public:
    float switchDelay = 0.5f;         // [seconds, game time] at least between two switches
    float switchDelayCounter = 0.0f;  // [seconds] since the last switch, up to switchDelay
    int32_t maxWeaponCount = 0;       // the selector's slots, read at start
    // Slot switched to last (the one carried at start), and the one switched away from.
    int32_t currentIndex = 0;
    int32_t oldIndex = 0;
    // Null: the ones on this object, found at start.
    engine::Ref<fps::WeaponSelector> weaponSelector;
    engine::Ref<InputExtended> inputExtended;

    // Switches to the next (true) or previous owned slot, wrapping round. Without any owned slot
    // the search stops after one turn and nothing changes.
    void ProcessSwitch(bool next);
    // Puts oldIndex away, draws currentIndex and restarts the delay.
    void SwitchWeapon();
    void SwitchWeapon(int32_t index);
    // Advances the delay by this frame; true once it has run out.
    bool CanSwitchWeapon();
    void HideCurrentWeapon();

    static void Reflect(engine::TypeBuilder<CustomWeaponSwitching>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void CarryChosenWeapon(fps::WeaponSelector& selector);
};

}  // namespace game
