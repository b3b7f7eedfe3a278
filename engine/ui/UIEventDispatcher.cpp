#include "engine/ui/UIEventDispatcher.h"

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

void UIEventDispatcher::Process(const Pointer& pointer) {
    PointerEvent event{pointer.position(), pointer.delta(), m_pressPosition};
    const Graphic* hit = pointer.cursorLocked() ? nullptr : m_ui.Raycast(pointer.position());
    Component* under = HandlerFor(hit, false);
    Hover(under, event);
    if (pointer.up()) Release(under, event);
    if (pointer.down()) Press(hit, under, event);
    if (pointer.held()) Drag({pointer.position(), pointer.delta(), m_pressPosition});
}

void UIEventDispatcher::Hover(Component* under, const PointerEvent& event) {
    Component* previous = m_hovered.get();
    if (previous == under) return;
    m_hovered = Ref<Component>(under);
    Send(previous, "pointer exit", [&](PointerHandler& h) { h.OnPointerExit(event); });
    Send(under, "pointer enter", [&](PointerHandler& h) { h.OnPointerEnter(event); });
}

void UIEventDispatcher::Press(const Graphic* hit, Component* under, const PointerEvent& event) {
    m_pressPosition = event.position;
    m_pressed = Ref<Component>(under);
    m_dragTarget = Ref<Component>(HandlerFor(hit, true));
    m_dragging = false;
    // A press anywhere but on the focused field ends its edit.
    InputField* focused = m_ui.focusedField();
    if (focused && focused != under) m_ui.SetFocus(nullptr);
    PointerEvent pressed{event.position, event.delta, event.position};
    Send(under, "pointer down", [&](PointerHandler& h) { h.OnPointerDown(pressed); });
}

void UIEventDispatcher::Drag(const PointerEvent& event) {
    Component* target = m_dragTarget.get();
    if (!target) return;
    if (!m_dragging) {
        if (glm::distance(event.position, m_pressPosition) < kDragThreshold) return;
        m_dragging = true;
        Send(target, "begin drag", [&](PointerHandler& h) { h.OnBeginDrag(event); });
    }
    Send(target, "drag", [&](PointerHandler& h) { h.OnDrag(event); });
}

void UIEventDispatcher::Release(Component* under, const PointerEvent& event) {
    Component* pressed = m_pressed.get();
    Component* dragged = m_dragTarget.get();
    bool dragTakenElsewhere = m_dragging && dragged != pressed;
    Send(pressed, "pointer up", [&](PointerHandler& h) { h.OnPointerUp(event); });
    if (m_dragging) Send(dragged, "end drag", [&](PointerHandler& h) { h.OnEndDrag(event); });
    if (pressed && pressed == under && !dragTakenElsewhere)
        Send(pressed, "click", [&](PointerHandler& h) { h.OnPointerClick(event); });
    m_pressed.Reset();
    m_dragTarget.Reset();
    m_dragging = false;
}

}  // namespace engine
