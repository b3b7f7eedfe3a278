/*
 * Resolves anchors, pivot and local scale into rectangles on the canvas, and back again. frame()
 * and ContentFrameOf() call each other up the hierarchy until they meet a root canvas or run out
 * of parents; nothing is cached, so each query walks the chain anew. SetCanvasRect inverts that
 * calculation, and SetParent uses it to hold an element in place.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

glm::vec2 LocalScale(const Object& object) {
    glm::vec3 scale = object.transform().localScale();
    return {scale.x, scale.y};
}

// The element's rect in its parent's layout space.
UIRect LayoutRect(const RectTransform& element, const UIRect& parent) {
    // In an 800 wide parent starting at 0, both anchors at 0.5, sizeDelta 100, anchoredPosition 20
    // and pivot 0.5 put the pivot at 420 and the rect at 370 to 470. With anchors 0 and 1,
    // sizeDelta -40 gives a width of 760.
    glm::vec2 anchorLow = parent.min() + parent.size() * element.anchorMin;
    glm::vec2 anchorHigh = parent.min() + parent.size() * element.anchorMax;
    glm::vec2 size = anchorHigh - anchorLow + element.sizeDelta;
    glm::vec2 pivotPoint =
        anchorLow + (anchorHigh - anchorLow) * element.pivot + element.anchoredPosition;
    glm::vec2 min = pivotPoint - size * element.pivot;
    return {min.x, min.y, size.x, size.y};
}

bool HasScale(glm::vec2 scale) {
    return scale.x != 0.0f && scale.y != 0.0f;
}

}  // namespace

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // The position change makes up for the size change, so offsetMax stays put. With size 100,
    // pivot 0.5 and position 0, moving the offset from -50 to -60 gives size 110 and position -5;
    // the upper corner remains at 50.
    glm::vec2 shift = offset - offsetMin();
    sizeDelta -= shift;
    anchoredPosition += shift * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 shift = offset - offsetMax();
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

UIFrame RectTransform::ContentFrameOf(const Object& object) {
    // The canvas test must come before the RectTransform test: frame() calls back here for a root
    // canvas, and the other order would recurse without end.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return {canvas->layoutRect()};
    if (const RectTransform* element = object.GetComponent<RectTransform>())
        return element->frame();
    const Transform* parent = object.transform().parent();
    return parent ? ContentFrameOf(parent->object()) : UIFrame{};
}

UIFrame RectTransform::frame() const {
    if (const Canvas* own = object().GetComponent<Canvas>(); own && own->isRootCanvas())
        return ContentFrameOf(object());
    const Transform* parent = object().transform().parent();
    UIFrame outer = parent ? ContentFrameOf(parent->object()) : UIFrame{};
    UIFrame frame;
    frame.rect = LayoutRect(*this, outer.rect);
    // Scaling about the pivot keeps the pivot where it is on the canvas.
    glm::vec2 scale = LocalScale(object());
    glm::vec2 pivotPoint = frame.rect.min() + frame.rect.size() * pivot;
    // Solves origin + scale × pivot = the pivot's unscaled place. With an identity parent, a pivot
    // at 400 and scale 0.5, the origin is 200, and 200 + 0.5 × 400 is 400 again.
    frame.origin = outer.origin + outer.scale * pivotPoint * (glm::vec2(1.0f) - scale);
    frame.scale = outer.scale * scale;
    return frame;
}

UIRect RectTransform::screenRect() const {
    const Canvas* root = canvas();
    return root ? root->CanvasToScreen(canvasRect()) : UIRect{};
}

Canvas* RectTransform::canvas() const {
    return Canvas::RootCanvasOf(object());
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    // Must be measured before the move, since canvasRect() follows the current parent chain.
    UIRect kept = canvasRect();
    transform().SetParent(parent, false);
    if (worldPositionStays) SetCanvasRect(kept);
}

void RectTransform::SetCanvasRect(const UIRect& target) {
    const Transform* parent = object().transform().parent();
    UIFrame outer = parent ? ContentFrameOf(parent->object()) : UIFrame{};
    glm::vec2 scale = outer.scale * LocalScale(object());
    // The product is non-zero only if both factors are, so this covers both divisions below. On a
    // zero scale the fields stay as they are.
    if (!HasScale(scale)) return;
    glm::vec2 size = target.size() / scale;
    // The pivot is the fixed point of the element's own scale, so it maps by the parent's.
    glm::vec2 pivotOnCanvas = target.min() + target.size() * pivot;
    glm::vec2 pivotPoint = (pivotOnCanvas - outer.origin) / outer.scale;
    glm::vec2 anchorLow = outer.rect.min() + outer.rect.size() * anchorMin;
    glm::vec2 anchorHigh = outer.rect.min() + outer.rect.size() * anchorMax;
    sizeDelta = size - (anchorHigh - anchorLow);
    anchoredPosition = pivotPoint - (anchorLow + (anchorHigh - anchorLow) * pivot);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Name("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
