/*
 * Turns a touch on an on-screen button into a virtual button that game code can query by action
 * name. The first finger down owns the button through m_pointer, which is negative when nobody
 * does, and each way of ending the press goes through Release.
 */
#include "fps/touch/ActionButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace fps {

bool ActionButton::held() const {
    return runtime().input().GetVirtualButton(actionName);
}

bool ActionButton::pressedThisFrame() const {
    return runtime().input().GetVirtualButtonDown(actionName);
}

bool ActionButton::releasedThisFrame() const {
    return runtime().input().GetVirtualButtonUp(actionName);
}

void ActionButton::OnPointerDown(const engine::PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // A second finger on a held button is ignored, and so is its lift in OnPointerUp.
    if (m_pointer >= 0 || !IsInteractable()) return;
    m_pointer = event.pointerId;
    runtime().input().FeedVirtualButton(actionName, true);
}

void ActionButton::OnPointerUp(const engine::PointerEvent& event) {
    Selectable::OnPointerUp(event);
    if (event.pointerId == m_pointer) Release();
}

void ActionButton::LateUpdate() {
    // Ends the press when the button stops being interactable under the finger, rather than
    // leaving the action held until the lift.
    if (m_pointer >= 0 && !IsInteractable()) Release();
    Selectable::LateUpdate();
}

void ActionButton::OnDisable() {
    Release();
    Selectable::OnDisable();
}

void ActionButton::Release() {
    // Makes repeated calls harmless: each press is matched by one release. actionName must not
    // change in between, or the release would go to another action.
    if (m_pointer < 0) return;
    m_pointer = -1;
    runtime().input().FeedVirtualButton(actionName, false);
}

void ActionButton::Reflect(engine::TypeBuilder<ActionButton>& type) {
    type.Name("ActionButton");
    ReflectSelectable(type);
    type.Field("actionName", &ActionButton::actionName);
}

}  // namespace fps
