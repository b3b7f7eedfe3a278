#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;
class Pointer;
class UISystem;

// Turns the pointer's state of a frame into UI events: enter and exit as the topmost handler
// under it changes, down to the handler under a press, drag once a held pointer has moved
// kDragThreshold pixels, up to the pressed handler and a click when the release is over it
// (unless another handler took the drag). Owned by the UISystem; keeps only Refs.
class UIEventDispatcher {
public:
    // [window pixels]
    static constexpr float kDragThreshold = 5.0f;

    explicit UIEventDispatcher(UISystem& ui) : m_ui(ui) {}
    void Process(const Pointer& pointer);

private:
    // The nearest live handler at or above `hit` (the first that wants drags when `forDrag`);
    // null when there is none or a canvas group above `hit` is not interactable.
    static Component* HandlerFor(const Graphic* hit, bool forDrag);
    void Hover(Component* under, const PointerEvent& event);
    void Press(const Graphic* hit, Component* under, const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Release(Component* under, const PointerEvent& event);

    UISystem& m_ui;
    Ref<Component> m_hovered;
    Ref<Component> m_pressed;
    Ref<Component> m_dragTarget;
    bool m_dragging = false;
    glm::vec2 m_pressPosition{0.0f};
};

}  // namespace engine
