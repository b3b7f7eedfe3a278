/*
 * Shared tools for the concrete layout groups: which children take part, how much room they have,
 * and how a spot in that room becomes RectTransform fields. Groups reckon with y down from the
 * top-left corner; Place converts to the y-up anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : object().transform().children()) {
        Object& childObject = child->object();
        // A skipped child takes up no slot and no gap, and its fields stay untouched.
        if (!childObject.activeSelf() || childObject.isDestroying()) continue;
        if (auto* rect = childObject.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

glm::vec2 LayoutGroup::ContentSize() const {
    auto* own = object().GetComponent<RectTransform>();
    glm::vec2 size = own ? own->size() : glm::vec2(0.0f);
    return size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    float left = padding.left + topLeft.x;
    float top = padding.top + topLeft.y;
    // anchoredPosition locates the pivot, not the corner. Without padding, topLeft (10, 20), size
    // (100, 40) and a centred pivot give (60, -40).
    child.anchoredPosition = {left + size.x * child.pivot.x,
                              -(top + size.y * (1.0f - child.pivot.y))};
}

glm::vec2 LayoutGroup::AlignmentShare() const {
    glm::vec2 fraction = AnchorFraction(childAlignment);
    return {fraction.x, 1.0f - fraction.y};
}

}  // namespace engine
