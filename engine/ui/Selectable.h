#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Tints of a selectable's target graphic per state; multiplied with the graphic's own colour.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(TypeBuilder<ColorBlock>& type);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the UI controls (Button, Slider, Dropdown, InputField): the interactable flag, the
// pointer state and the colour transition of a target graphic, applied each LateUpdate.
// A control that is not interactable still catches touches (they do not reach what lies
// below) but ignores them.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // Empty: the Graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // The own flag and every canvas group above.
    bool IsInteractable() const;
    SelectionState currentState() const;
    // Held down by the pointer right now.
    bool isPressed() const { return m_pressed; }

    void SetInteractable(bool value) { interactable = value; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    template <typename T>
    static void ReflectSelectable(TypeBuilder<T>& type) {
        type.Field("interactable", &T::interactable)
            .Field("targetGraphic", &T::targetGraphic)
            .Field("colors", &T::colors)
            .Method("SetInteractable", &T::SetInteractable, "interactable");
    }

protected:
    void LateUpdate() override;
    void OnDisable() override;
    Graphic* target() const;

private:
    bool m_hovered = false;
    bool m_pressed = false;
};

}  // namespace engine
