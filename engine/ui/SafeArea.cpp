/*
 * Converts the safe area from window pixels to canvas units, then to the parent's layout space,
 * and stores it as anchor fractions.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void SafeArea::Apply() {
    auto* rect = object().GetComponent<RectTransform>();
    const Transform* parent = transform().parent();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || !parent) return;
    UIRect safe = canvas->ScreenToCanvas(runtime().ui().safeArea());
    // The safe rectangle in the parent's layout space, as fractions of the parent's rect.
    UIFrame outer = RectTransform::ContentFrameOf(parent->object());
    glm::vec2 size = outer.rect.size();
    // Both values are divisors in the lambda below; an empty or zero-scaled parent leaves the
    // element as it was.
    if (size.x <= 0.0f || size.y <= 0.0f || outer.scale.x == 0.0f || outer.scale.y == 0.0f) return;
    auto fraction = [&](glm::vec2 canvasPoint) {
        glm::vec2 layoutPoint = (canvasPoint - outer.origin) / outer.scale;
        return (layoutPoint - outer.rect.min()) / size;
    };
    // Safe from 50 to 950 in an unscaled parent 1000 high starting at 0 gives anchors 0.05 and
    // 0.95. Fractions are not clamped, so a parent smaller than the safe area yields values beyond
    // 0 and 1.
    rect->anchorMin = fraction(safe.min());
    rect->anchorMax = fraction(safe.max());
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
}

void SafeArea::Reflect(TypeBuilder<SafeArea>& type) {
    type.Name("SafeArea");
}

}  // namespace engine
