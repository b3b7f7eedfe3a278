/*
 * Finds the component under each pointer and calls its handler methods for hover, press, drag and
 * release. Process runs every pointer through ProcessPointer with the state kept under its id,
 * then ForgetGone drops the states of pointers no longer listed. A hit graphic is only the
 * starting point: HandlerFor climbs from it to the component that takes the event. The handler
 * calls go through Send, which tolerates null or disabled targets and catches exceptions.
 */
#include "engine/ui/UIEventDispatcher.h"

#include <algorithm>
#include <exception>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/input/Pointer.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Handlers are game code: a throw is logged with the element's path and the pass goes on.
template <typename Call>
void Send(Component* target, const char* event, Call&& call) {
    // A dynamic_cast of null gives null, so callers may pass a null target and nothing is sent. A
    // handler disabled since it was hovered or pressed gets no event either.
    auto* handler = dynamic_cast<PointerHandler*>(target);
    if (!handler || !target->isActiveAndEnabled()) return;
    try {
        call(*handler);
    } catch (const std::exception& error) {
        Log::Error("UI {} of '{}' failed: {}", event, target->path(), error.what());
    } catch (...) {
        Log::Error("UI {} of '{}' failed with an unknown exception", event, target->path());
    }
}

}  // namespace

// The press and drag targets can differ: with a button inside a parent that wants drags, the plain
// search stops at the button while the drag search climbs on to the parent. On one object, the
// first matching component in its list wins.
Component* UIEventDispatcher::HandlerFor(const Graphic* hit, bool forDrag) {
    if (!hit || !CanvasGroup::EffectOn(hit->object()).interactable) return nullptr;
    for (const Transform* at = &hit->object().transform(); at; at = at->parent()) {
        for (const auto& component : at->object().components()) {
            auto* handler = dynamic_cast<PointerHandler*>(component.get());
            if (!handler || !component->isActiveAndEnabled()) continue;
            if (!forDrag || handler->WantsDrag()) return component.get();
        }
    }
    return nullptr;
}

void UIEventDispatcher::Process(const std::vector<const Pointer*>& pointers) {
    // Indexing the map creates an empty state for an id seen for the first time.
    for (const Pointer* pointer : pointers) ProcessPointer(*pointer, m_states[pointer->id()]);
    ForgetGone(pointers);
}

void UIEventDispatcher::ProcessPointer(const Pointer& pointer, PointerState& state) {
    PointerEvent event{pointer.position(), pointer.delta(), state.pressPosition, pointer.id()};
    // With the cursor locked nothing is hit, so hover ends and a press has no target, but a
    // release still reaches the handler pressed earlier.
    const Graphic* hit = pointer.cursorLocked() ? nullptr : m_ui.Raycast(pointer.position());
    Component* under = HandlerFor(hit, false);
    Hover(state, under, event);
    // When up and down fall in one frame, the release closes the earlier press before the new one
    // is stored. The other way round, Release would clear the press that had just begun.
    if (pointer.up()) Release(state, under, event);
    if (pointer.down()) Press(state, hit, under, event);
    if (pointer.held())
        Drag(state, {pointer.position(), pointer.delta(), state.pressPosition, pointer.id()});
}

// A touch lifted last frame is no longer among the pointers: what it hovered sees it leave.
void UIEventDispatcher::ForgetGone(const std::vector<const Pointer*>& pointers) {
    for (auto at = m_states.begin(); at != m_states.end();) {
        bool live = std::any_of(pointers.begin(), pointers.end(),
                                [&](const Pointer* p) { return p->id() == at->first; });
        if (live) {
            ++at;
            continue;
        }
        PointerEvent event{{}, {}, at->second.pressPosition, at->first};
        // Runs while the entry is still in the map, because Hover works on a reference to it.
        Hover(at->second, nullptr, event);
        at = m_states.erase(at);
    }
}

// Enter and exit mark the first pointer over a handler and the last one leaving it, so a finger
// lifting off a button leaves it highlighted while the mouse still hovers it.
void UIEventDispatcher::Hover(PointerState& state, Component* under, const PointerEvent& event) {
    Component* previous = state.hovered.get();
    // Moving between graphics that lead to the same handler sends nothing.
    if (previous == under) return;
    state.hovered = Ref<Component>(under);
    if (!HoveredByAnother(state, previous))
        Send(previous, "pointer exit", [&](PointerHandler& h) { h.OnPointerExit(event); });
    if (!HoveredByAnother(state, under))
        Send(under, "pointer enter", [&](PointerHandler& h) { h.OnPointerEnter(event); });
}

bool UIEventDispatcher::HoveredByAnother(const PointerState& state,
                                         const Component* handler) const {
    // Null is never shared; Send then ignores the null target.
    if (!handler) return false;
    return std::any_of(m_states.begin(), m_states.end(), [&](const auto& entry) {
        return &entry.second != &state && entry.second.hovered.get() == handler;
    });
}

void UIEventDispatcher::Press(PointerState& state, const Graphic* hit, Component* under,
                              const PointerEvent& event) {
    state.pressPosition = event.position;
    state.pressed = Ref<Component>(under);
    // Looked up at the press and kept, so a drag goes on reaching its target after the pointer has
    // left it.
    state.dragTarget = Ref<Component>(HandlerFor(hit, true));
    state.dragging = false;
    // A press anywhere but on the focused field ends its edit.
    InputField* focused = m_ui.focusedField();
    // Runs before the down event, so the old field's onEndEdit has run by the time the pressed
    // handler acts. A press on empty space has a null `under` and ends the edit too.
    if (focused && focused != under) m_ui.SetFocus(nullptr);
    // `event` still carries the previous press position; a new press starts at its own.
    PointerEvent pressed{event.position, event.delta, event.position, event.pointerId};
    Send(under, "pointer down", [&](PointerHandler& h) { h.OnPointerDown(pressed); });
}

void UIEventDispatcher::Drag(PointerState& state, const PointerEvent& event) {
    Component* target = state.dragTarget.get();
    if (!target) return;
    if (!state.dragging) {
        // Measured from the press, not from the last frame: an offset of (3, 4) is exactly 5
        // pixels and starts the drag. After that the target gets a drag event every held frame,
        // even without movement.
        if (glm::distance(event.position, state.pressPosition) < kDragThreshold) return;
        state.dragging = true;
        Send(target, "begin drag", [&](PointerHandler& h) { h.OnBeginDrag(event); });
    }
    Send(target, "drag", [&](PointerHandler& h) { h.OnDrag(event); });
}

void UIEventDispatcher::Release(PointerState& state, Component* under, const PointerEvent& event) {
    Component* pressed = state.pressed.get();
    Component* dragged = state.dragTarget.get();
    // A press on a button that turned into a drag of its parent must not click the button. A
    // handler that took its own drag still gets the click when released over it.
    bool dragTakenElsewhere = state.dragging && dragged != pressed;
    Send(pressed, "pointer up", [&](PointerHandler& h) { h.OnPointerUp(event); });
    if (state.dragging) Send(dragged, "end drag", [&](PointerHandler& h) { h.OnEndDrag(event); });
    if (pressed && pressed == under && !dragTakenElsewhere)
        Send(pressed, "click", [&](PointerHandler& h) { h.OnPointerClick(event); });
    state.pressed.Reset();
    state.dragTarget.Reset();
    state.dragging = false;
}

}  // namespace engine
