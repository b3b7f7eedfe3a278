/*
 * Multiplies a graphic's own colour by its tint channel by channel; the group's share affects
 * alpha alone, and the result is not clamped.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return object().GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b,
            color.a * m_tint.a * groupAlpha};
}

}  // namespace engine
