/*
 * Holds a number inside a range and keeps it in step with the fill and handle anchors. A press or
 * drag becomes a fraction along a rect, then goes through SetNormalizedValue and SetValue to
 * Constrain, the one place that limits a value. SetValueWithoutNotify stores the result and moves
 * the anchors before SetValue tells the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The bounds are sorted first because std::clamp requires low <= high, while a slider may have
// minValue above maxValue.
float Slider::Constrain(float value) const {
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged. Either infinity also becomes the low end.
    if (!std::isfinite(value)) value = low;
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

// Both readings are constrained, so a slider from 0 to 1 that stands at 1 stays silent on
// SetValue(5).
void Slider::SetValue(float value) {
    float previous = this->value();
    SetValueWithoutNotify(value);
    if (this->value() != previous) onValueChanged.Invoke(this->value());
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Constrain(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide zero by zero below. A descending range works: from 10 to 0, the
    // value 7.5 gives -2.5 / -10 = 0.25.
    if (minValue == maxValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// Writes only the anchors of the slider's own axis. At 0.25 reversed, `at` is 0.75 and the fill
// spans 0.75 to 1.
void Slider::UpdateVisuals() {
    int axis = vertical() ? 1 : 0;
    float at = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed() ? at : 0.0f;
        fill->anchorMax[axis] = reversed() ? 1.0f : at;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    const RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rect, so the pointer is measured against that same
    // rect.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
        const Transform* parent = *part ? (*part)->transform().parent() : nullptr;
        if (parent && (area = parent->object().GetComponent<RectTransform>())) break;
    }
    if (!area) area = object().GetComponent<RectTransform>();
    Canvas* canvas = area ? area->canvas() : nullptr;
    if (!canvas) return;
    UIRect rect = area->canvasRect();
    int axis = vertical() ? 1 : 0;
    if (rect.size()[axis] <= 0.0f) return;
    float along =
        (canvas->ScreenToCanvas(screenPoint)[axis] - rect.min()[axis]) / rect.size()[axis];
    // `along` may lie outside 0 to 1 when the pointer leaves the rect; SetNormalizedValue clamps
    // it.
    SetNormalizedValue(reversed() ? 1.0f - along : along);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (isPressed() && IsInteractable()) SetFromPointer(event.position);
}

void Slider::Awake() {
    // The reflected "value" field is bound to m_value itself and bypasses Constrain, so the stored
    // number is brought into range here, without an event.
    SetValueWithoutNotify(m_value);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The range, direction and rects are plain public fields with no setter, so the anchors are
    // derived again here to pick up changes.
    UpdateVisuals();
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Name("Slider");
    ReflectSelectable(type);
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::m_value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue, "value");
}

}  // namespace engine
