#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class RectTransform;
}

namespace fps {

// An on-screen stick: a round base (this object's rect) that one finger or the mouse presses
// and drags. The handle follows the pointer within `handleRange` of the base's radius and
// springs back to the centre on release; other fingers meanwhile press other controls.
//
// It reports two axes, -1 … 1 each (right and up positive), past a dead zone that is cut out
// and the rest rescaled, so the edge of the zone reads 0 and the rim 1. The values go to the
// runtime's on-screen axes "<inputName> Horizontal" and "<inputName> Vertical"
// (Input::GetVirtualAxis), so code reads them by name, and through value(), which reads the
// same frame values: both change at the frame after the finger moved, like any device input.
class Joystick : public engine::Component, public engine::PointerHandler {
public:
    std::string inputName = "Joystick";
    float deadZone = 0.1f;     // [fraction of the radius, 0 … <1]
    float handleRange = 1.0f;  // [fraction of the base's radius the handle may travel]
    // Moved within the base; null shows no handle.
    engine::Ref<engine::RectTransform> handle;

    static std::string HorizontalAxis(const std::string& inputName);
    static std::string VerticalAxis(const std::string& inputName);

    // This frame's axes, as Input reports them.
    glm::vec2 value() const;
    float horizontal() const { return value().x; }
    float vertical() const { return value().y; }
    // A pointer holds the stick.
    bool held() const { return m_pointer >= 0; }
    // [window pixels] the base's centre and radius, for the input script's fingers.
    glm::vec2 ScreenCentre() const;
    float ScreenRadius() const;

    // The stick takes its pointer's drags, so nothing above it scrolls; it follows the pointer
    // itself each LateUpdate, from the first pixel on.
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    static void Reflect(engine::TypeBuilder<Joystick>& type);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Follow(glm::vec2 screenPoint);
    void Show(glm::vec2 stick);

    int m_pointer = -1;  // the pointer holding the stick, -1 for none
};

}  // namespace fps
