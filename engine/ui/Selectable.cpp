/*
 * Tracks hover and press from pointer events and turns them into a tint. The handlers only set
 * flags; currentState() ranks them and LateUpdate applies the matching colour. A subclass that
 * overrides LateUpdate or OnDisable has to call the one here, as InputField does, or the tint is
 * not updated.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(object()).interactable;
}

SelectionState Selectable::currentState() const {
    // The order is the priority: a control that is both hovered and pressed shows as Pressed, and
    // losing interactability hides both without clearing the flags.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pressed) return SelectionState::Pressed;
    if (m_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    m_hovered = true;
}
// Leaves m_pressed alone, so a control held while the pointer slides off stays Pressed until the
// release.
void Selectable::OnPointerExit(const PointerEvent&) {
    m_hovered = false;
}
void Selectable::OnPointerDown(const PointerEvent&) {
    // A press that begins while the control is not interactable stays ignored, even if it becomes
    // interactable before the release.
    m_pressed = IsInteractable();
}
void Selectable::OnPointerUp(const PointerEvent&) {
    m_pressed = false;
}

Graphic* Selectable::target() const {
    if (Graphic* chosen = targetGraphic.get()) return chosen;
    return object().GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    Graphic* graphic = target();
    if (!graphic) return;
    switch (currentState()) {
        case SelectionState::Normal:
            graphic->SetTint(colors.normalColor);
            break;
        case SelectionState::Highlighted:
            graphic->SetTint(colors.highlightedColor);
            break;
        case SelectionState::Pressed:
            graphic->SetTint(colors.pressedColor);
            break;
        case SelectionState::Disabled:
            graphic->SetTint(colors.disabledColor);
            break;
    }
}

void Selectable::OnDisable() {
    // Clears both flags so that the control does not come back highlighted or pressed from before
    // it was disabled.
    m_hovered = m_pressed = false;
    if (Graphic* graphic = target()) graphic->SetTint(colors.normalColor);
}

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& type) {
    type.Name("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

}  // namespace engine
