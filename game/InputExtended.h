#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

// The player's two simple signals, on the player object, merged from the bound keys and mouse
// and the on-screen controls and recomputed every frame: the weapon switcher reads
// weaponSwitchingAxis, the interaction manager reads interact.
class InputExtended : public engine::Component {
public:
    // The scroll wheel's notches this frame, plus 1 in the frame the on-screen switch is pressed.
    float weaponSwitchingAxis = 0.0f;
    // The interact key or the on-screen interact action went down this frame.
    bool interact = false;

    std::string scrollAxis = "Mouse ScrollWheel";
    std::string interactButton = "Interact";
    std::string switchAction = "SwitchWeapon";
    std::string interactAction = "Interact";

    static void Reflect(engine::TypeBuilder<InputExtended>& type);

protected:
    void Update() override;
};

}  // namespace game
