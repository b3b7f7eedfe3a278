/*
 * Sends both a pointer click and a direct Press call through one check, so onClick runs only while
 * the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Name("Button");
    ReflectSelectable(type);
    type.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace engine
