#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class Object;
class Transform;
template <typename T>
class TypeBuilder;

// Where an element's layout space lands on its canvas: canvas point = origin + scale × layout
// point. `rect` is the element's own rectangle in that layout space.
struct UIFrame {
    UIRect rect;
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 ToCanvas(glm::vec2 layoutPoint) const { return origin + scale * layoutPoint; }
    UIRect CanvasRect() const {
        return UIRect::FromMinMax(ToCanvas(rect.min()), ToCanvas(rect.max()));
    }
};

// The 2D layout of a UI object. UI objects keep their plain Transform for the hierarchy (parent,
// children, sibling order = draw order) and for the local scale, which scales the element and its
// children about its pivot (scale tweens); the Transform's position and rotation are not used by
// the UI. This component owns the rest: anchors and pivot as fractions of the parent's rect,
// and the anchored position and size delta in canvas units (y up). An object under a canvas
// without one passes its parent's rect through to its children.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Pivot relative to the anchors' reference point [canvas units].
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Size beyond the anchors' spread: the size itself when both anchors are equal.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Lower-left and upper-right corners relative to the anchors [canvas units]; setting one
    // moves that corner only (a stretched panel with margins).
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    // Computed from the parent chain each call, so it always reflects the current fields and
    // screen size; layout groups have moved their children at the last UI pass.
    UIFrame frame() const;
    // [canvas units] layout size before scale.
    glm::vec2 size() const { return frame().rect.size(); }
    // [canvas units, y up, origin at the canvas' lower-left corner] with scales applied.
    UIRect canvasRect() const { return frame().CanvasRect(); }
    // [window pixels, y down, origin top-left].
    UIRect screenRect() const;
    // The root canvas this element is drawn on; null outside any canvas.
    Canvas* canvas() const;

    // Re-parents the object. With `worldPositionStays` the anchored position and size delta are
    // recomputed so the element keeps its place and size on the canvas (anchors and pivot stay);
    // otherwise the fields stay and the element moves with its new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Moves and resizes the element so that its canvas rect becomes `target`.
    void SetCanvasRect(const UIRect& target);

    // The frame whose rect children of `object` are laid out in: the canvas for a root canvas,
    // the element's own frame for a RectTransform, else the parent's (null parent: empty rect).
    static UIFrame ContentFrameOf(const Object& object);

    static void Reflect(TypeBuilder<RectTransform>& type);
};

}  // namespace engine
