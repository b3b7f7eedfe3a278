/*
 * Converts between window pixels (origin top-left, y down) and canvas units (origin lower-left, y
 * up), and keeps the canvas registered with the UISystem while it is enabled. The sizes and
 * conversions build on scaleFactor, which is worked out afresh on each call from the current
 * screen size, so nothing here has to be refreshed after a resize.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const Transform* at = object().transform().parent(); at; at = at->parent()) {
        if (at->object().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::OnEnable() {
    runtime().ui().AddCanvas(*this);
}

void Canvas::OnDisable() {
    runtime().ui().RemoveCanvas(*this);
}

glm::vec2 Canvas::screenSize() const {
    return runtime().ui().screenSize();
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    glm::vec2 reference = referenceResolution;
    // A reference with either side unset is replaced as a whole by the project's, so a canvas
    // cannot override just one side.
    if (reference.x <= 0.0f || reference.y <= 0.0f)
        reference = runtime().project().referenceResolution;
    glm::vec2 screen = screenSize();
    // The divisions and logarithms below need positive sizes. Returning 1 for a window without
    // area also keeps size() from dividing by zero.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // With a 1920 × 1080 reference and a 3840 × 1080 window, logWidth is 1 and logHeight is 0:
    // match 0 gives 2, match 1 gives 1, and match 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

UIRect Canvas::layoutRect() const {
    if (fitSafeArea) return ScreenToCanvas(runtime().ui().safeArea());
    glm::vec2 whole = size();
    return {0.0f, 0.0f, whole.x, whole.y};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    float scale = scaleFactor();
    return {canvasPoint.x * scale, screenSize().y - canvasPoint.y * scale};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) const {
    float scale = scaleFactor();
    return {screenPoint.x / scale, (screenSize().y - screenPoint.y) / scale};
}

UIRect Canvas::CanvasToScreen(const UIRect& canvasRect) const {
    // Flipping y turns the rect's upper edge into its smallest screen y, so the corner to convert
    // is the upper left one, at y + height.
    glm::vec2 topLeft = CanvasToScreen(glm::vec2(canvasRect.x, canvasRect.y + canvasRect.height));
    float scale = scaleFactor();
    return {topLeft.x, topLeft.y, canvasRect.width * scale, canvasRect.height * scale};
}

UIRect Canvas::ScreenToCanvas(const UIRect& screenRect) const {
    glm::vec2 bottomLeft =
        ScreenToCanvas(glm::vec2(screenRect.x, screenRect.y + screenRect.height));
    float scale = scaleFactor();
    return {bottomLeft.x, bottomLeft.y, screenRect.width / scale, screenRect.height / scale};
}

Canvas* Canvas::RootCanvasOf(const Object& object) {
    Canvas* outermost = nullptr;
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        // Overwrites the result on the way up, so the last canvas found is the outermost.
        if (Canvas* canvas = at->object().GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Name("Canvas")
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("fitSafeArea", &Canvas::fitSafeArea);
}

}  // namespace engine
