/*
 * Turns the drag of one captured pointer into two named axes and a knob position. A press stores
 * the pointer id and LateUpdate then looks that pointer up again; both pass its position to
 * Follow, which scales it to the base's radius. Show is the single way out: it feeds the axes and
 * moves the knob, and release and disabling send it zero. No stick value is kept here, so value()
 * reads back from Input.
 */
#include "fps/touch/Joystick.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fps {
namespace {

// Cuts the dead zone out of a stick position [radius units, length <= 1].
glm::vec2 PastDeadZone(glm::vec2 stick, float deadZone) {
    float length = glm::length(stick);
    // The cap at 0.99 keeps the divisor below from reaching zero.
    float zone = std::clamp(deadZone, 0.0f, 0.99f);
    // Also catches a centred stick, whose zero length could not be divided by.
    if (length <= zone) return glm::vec2(0.0f);
    // With a zone of 0.1, a length of 0.55 becomes (0.55 - 0.1) / 0.9 = 0.5; the direction is
    // unchanged.
    return stick / length * ((length - zone) / (1.0f - zone));
}

}  // namespace

std::string Joystick::HorizontalAxis(const std::string& inputName) {
    return inputName + " Horizontal";
}

std::string Joystick::VerticalAxis(const std::string& inputName) {
    return inputName + " Vertical";
}

glm::vec2 Joystick::value() const {
    const engine::Input& input = runtime().input();
    return {input.GetVirtualAxis(HorizontalAxis(inputName)),
            input.GetVirtualAxis(VerticalAxis(inputName))};
}

glm::vec2 Joystick::ScreenCentre() const {
    auto* rect = object().GetComponent<engine::RectTransform>();
    return rect ? rect->screenRect().center() : glm::vec2(0.0f);
}

float Joystick::ScreenRadius() const {
    auto* rect = object().GetComponent<engine::RectTransform>();
    if (!rect) return 0.0f;
    engine::UIRect area = rect->screenRect();
    return std::min(area.width, area.height) * 0.5f;
}

void Joystick::OnPointerDown(const engine::PointerEvent& event) {
    if (held()) return;
    m_pointer = event.pointerId;
    Follow(event.position);
}

// The UI pass ran before LateUpdate, so this is the pointer of this frame.
void Joystick::LateUpdate() {
    if (!held()) return;
    for (const engine::Pointer* pointer : runtime().input().pointers()) {
        if (pointer->id() == m_pointer && pointer->held()) return Follow(pointer->position());
    }
}

void Joystick::OnPointerUp(const engine::PointerEvent& event) {
    // Another finger's release must not drop the stick.
    if (event.pointerId != m_pointer) return;
    m_pointer = -1;
    Show(glm::vec2(0.0f));
}

void Joystick::OnDisable() {
    m_pointer = -1;
    Show(glm::vec2(0.0f));
}

// Window y grows downwards; the stick's up is positive.
void Joystick::Follow(glm::vec2 screenPoint) {
    float radius = ScreenRadius();
    // A base without a rect or with no size has no scale to divide by, so nothing is fed.
    if (radius <= 0.0f) return;
    // Centre (200, 600), radius 100 and a pointer at (250, 560) give (0.5, -0.4), so the stick
    // reads (0.5, 0.4).
    glm::vec2 offset = (screenPoint - ScreenCentre()) / radius;
    glm::vec2 stick(offset.x, -offset.y);
    if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
    Show(stick);
}

void Joystick::Show(glm::vec2 stick) {
    // Only the axes lose the dead zone; the knob below uses the raw stick, so it moves even while
    // the axes read 0.
    glm::vec2 axes = PastDeadZone(stick, deadZone);
    engine::Input& input = runtime().input();
    input.FeedVirtualAxis(HorizontalAxis(inputName), axes.x);
    input.FeedVirtualAxis(VerticalAxis(inputName), axes.y);
    engine::RectTransform* knob = handle.get();
    auto* base = object().GetComponent<engine::RectTransform>();
    if (!knob || !base) return;
    glm::vec2 size = base->canvasRect().size();
    knob->anchoredPosition = stick * (std::min(size.x, size.y) * 0.5f * handleRange);
}

void Joystick::Reflect(engine::TypeBuilder<Joystick>& type) {
    type.Name("Joystick")
        .Field("inputName", &Joystick::inputName)
        .Field("deadZone", &Joystick::deadZone)
        .Field("handleRange", &Joystick::handleRange)
        .Field("handle", &Joystick::handle);
}

}  // namespace fps
