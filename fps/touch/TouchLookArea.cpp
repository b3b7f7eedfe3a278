/*
 * Sums the drag deltas of one captured pointer until TakeMotion hands them over and clears the
 * sum.
 */
#include "fps/touch/TouchLookArea.h"

#include "engine/reflect/TypeBuilder.h"

namespace fps {

glm::vec2 TouchLookArea::TakeMotion() {
    glm::vec2 motion = m_motion;
    m_motion = glm::vec2(0.0f);
    return motion;
}

void TouchLookArea::OnPointerDown(const engine::PointerEvent& event) {
    // The first finger keeps the area; later ones are ignored until it lifts.
    if (m_pointer < 0) m_pointer = event.pointerId;
}

// Window y grows downwards; dragging up looks up.
void TouchLookArea::OnDrag(const engine::PointerEvent& event) {
    if (event.pointerId == m_pointer) m_motion += glm::vec2(event.delta.x, -event.delta.y);
}

// Motion not yet taken survives the release; disabling discards it.
void TouchLookArea::OnPointerUp(const engine::PointerEvent& event) {
    if (event.pointerId == m_pointer) m_pointer = -1;
}

void TouchLookArea::OnDisable() {
    m_pointer = -1;
    m_motion = glm::vec2(0.0f);
}

void TouchLookArea::Reflect(engine::TypeBuilder<TouchLookArea>& type) {
    type.Name("TouchLookArea");
}

}  // namespace fps
