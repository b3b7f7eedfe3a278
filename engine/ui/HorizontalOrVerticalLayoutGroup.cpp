/*
 * Computes the position and size of each child in a row or column and hands them to Place. Arrange
 * serves both directions by indexing its vectors with mainAxis and cross. It measures the line
 * first, picks a starting cursor, then walks the children in order.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Arrange(int mainAxis) {
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    int cross = 1 - mainAxis;
    glm::vec2 area = ContentSize();
    glm::vec2 share = AlignmentShare();
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    float count = static_cast<float>(children.size());
    float gaps = spacing * (count - 1.0f);

    // Three children on 320 units with spacing 10 get slots of (320 - 20) / 3 = 100, starting at
    // 0, 110 and 220.
    float slot = (area[mainAxis] - gaps) / count;
    float used = gaps;
    for (RectTransform* child : children)
        used += control[mainAxis] && expand[mainAxis] ? slot : child->size()[mainAxis];
    // Slots already fill the line, so alignment then acts inside each slot below; otherwise the
    // block shifts once as a whole.
    float cursor = expand[mainAxis] ? 0.0f : (area[mainAxis] - used) * share[mainAxis];

    for (RectTransform* child : children) {
        glm::vec2 size = child->size();
        if (control[mainAxis] && expand[mainAxis]) size[mainAxis] = slot;
        if (control[cross] && expand[cross]) size[cross] = area[cross];
        glm::vec2 topLeft;
        topLeft[cross] = (area[cross] - size[cross]) * share[cross];
        float room = expand[mainAxis] ? slot : size[mainAxis];
        topLeft[mainAxis] = cursor + (room - size[mainAxis]) * share[mainAxis];
        Place(*child, topLeft, size);
        cursor += room + spacing;
    }
}

}  // namespace engine
