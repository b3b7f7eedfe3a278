#pragma once

#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Enum.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
template <typename T>
class TypeBuilder;

ENGINE_ENUM(SliderDirection, int, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

// A value between minValue and maxValue set by pressing or dragging along the slider. The fill
// rect's anchors stretch from the start to the value and the handle rect's anchors sit at the
// value; pointer positions map onto the handle's parent rect (else the fill's parent, else the
// slider's own rect). onValueChanged runs whenever the value changes, from the pointer or code.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList1<float> onValueChanged;

    // Clamped to the range and rounded when wholeNumbers is set.
    float value() const { return Constrain(m_value); }
    // Stores the constrained value; notifies when it differs from the current one.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // [0 … 1] position of the value in the range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<Slider>& type);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screenPoint);
    bool vertical() const;
    bool reversed() const;

    float m_value = 0.0f;
};

}  // namespace engine
