/*
 * Polls the input each Update and overwrites both signals, so a press lasts one frame and is not
 * queued for a later reader.
 */
#include "game/InputExtended.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace game {

void InputExtended::Update() {
    const engine::Input& input = runtime().input();
    float switchPress = input.GetVirtualButtonDown(switchAction) ? 1.0f : 0.0f;
    // The sum is not clamped: a wheel value of 1 with a switch press gives 2, and -1 with a press
    // gives 0.
    weaponSwitchingAxis = input.GetAxisRaw(scrollAxis) + switchPress;
    interact = input.GetButtonDown(interactButton) || input.GetVirtualButtonDown(interactAction);
}

void InputExtended::Reflect(engine::TypeBuilder<InputExtended>& type) {
    type.Name("InputExtended")
        .Field("scrollAxis", &InputExtended::scrollAxis)
        .Field("interactButton", &InputExtended::interactButton)
        .Field("switchAction", &InputExtended::switchAction)
        .Field("interactAction", &InputExtended::interactAction);
}

}  // namespace game
