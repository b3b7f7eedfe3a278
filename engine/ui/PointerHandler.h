#pragma once

#include <glm/vec2.hpp>

namespace engine {

// What a pointer event carries [window pixels, origin top-left].
struct PointerEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Which pointer (Input::pointer(id)): 0 the mouse or first finger, >= 1 further fingers.
    int pointerId = 0;
};

// Implemented by components that react to the UI pointer (buttons, sliders, a touch stick).
// The UISystem hits the topmost graphic under the pointer and sends each event to the nearest
// live handler at or above it; events stop there. Nothing is sent below a canvas group that is
// not interactable. A handler that wants drags also receives Begin/Drag/EndDrag once the
// pointer has moved a few pixels while held; a click follows a release over the same handler.
// Every pointer is served on its own, so two fingers may hold two handlers at once; a handler
// that cares tells them apart by PointerEvent::pointerId.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
