#pragma once

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Selectable.h"

namespace fps {

// An on-screen action button ("Jump", "Sprint", "Interact", "SwitchWeapon", "Fire", "Reload"):
// held from the press of a finger or the mouse until that pointer lets go, even when it slides
// off (a thumb rolls), while other fingers hold other controls. Reports through the runtime's
// on-screen buttons under `actionName` (Input::GetVirtualButton / Down / Up), so code reads
// "pressed this frame" and "held" by name, or directly here; both show the press from the
// frame after it, like any device input. A button that is hidden, disabled or made
// non-interactable while held lets go.
class ActionButton : public engine::Selectable {
public:
    std::string actionName;

    bool held() const;
    bool pressedThisFrame() const;
    bool releasedThisFrame() const;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    static void Reflect(engine::TypeBuilder<ActionButton>& type);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Release();

    int m_pointer = -1;  // the pointer holding the button, -1 for none
};

}  // namespace fps
