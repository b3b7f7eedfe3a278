#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform;
template <typename T>
class TypeBuilder;

// Base of the layout groups: places the active children that have a RectTransform inside this
// element's rect less `padding`. The UISystem runs every group once per UI pass, parents before
// children, before hit testing and drawing. A placed child gets top-left anchors, so its
// anchoredPosition and sizeDelta are then owned by the group.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    // Where the block of children sits when it is smaller than the area.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void ApplyLayout() = 0;

    template <typename T>
    static void ReflectLayoutGroup(TypeBuilder<T>& type) {
        type.Field("padding", &T::padding).Field("childAlignment", &T::childAlignment);
    }

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // [canvas units] this element's size less the padding.
    glm::vec2 ContentSize() const;
    // Puts `child` at `topLeft` (from the padded area's top-left corner, y down) with `size`.
    void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const;
    // 0 … 1 share of free space before the block: x from the left, y from the top.
    glm::vec2 AlignmentShare() const;
};

}  // namespace engine
