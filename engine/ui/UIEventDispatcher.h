#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;
class Pointer;
class UISystem;

// Turns each pointer's state of a frame into UI events: enter and exit as the topmost handler
// under it changes, down to the handler under a press, drag once a held pointer has moved
// kDragThreshold pixels, up to the pressed handler and a click when the release is over it
// (unless another handler took the drag). Each pointer keeps its own hover, press and drag; a
// touch that is gone gets its exit. Owned by the UISystem; keeps only Refs.
class UIEventDispatcher {
public:
    // [window pixels]
    static constexpr float kDragThreshold = 5.0f;

    explicit UIEventDispatcher(UISystem& ui) : m_ui(ui) {}
    void Process(const std::vector<const Pointer*>& pointers);

private:
    struct PointerState {
        Ref<Component> hovered;
        Ref<Component> pressed;
        Ref<Component> dragTarget;
        bool dragging = false;
        glm::vec2 pressPosition{0.0f};
    };

    // The nearest live handler at or above `hit` (the first that wants drags when `forDrag`);
    // null when there is none or a canvas group above `hit` is not interactable.
    static Component* HandlerFor(const Graphic* hit, bool forDrag);
    void ProcessPointer(const Pointer& pointer, PointerState& state);
    void ForgetGone(const std::vector<const Pointer*>& pointers);
    void Hover(PointerState& state, Component* under, const PointerEvent& event);
    bool HoveredByAnother(const PointerState& state, const Component* handler) const;
    void Press(PointerState& state, const Graphic* hit, Component* under,
               const PointerEvent& event);
    static void Drag(PointerState& state, const PointerEvent& event);
    static void Release(PointerState& state, Component* under, const PointerEvent& event);

    UISystem& m_ui;
    std::map<int, PointerState> m_states;  // by pointer id
};

}  // namespace engine
