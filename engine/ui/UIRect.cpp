/*
 * Lists the fields of the rectangle and margin types for reflection, each under its member name;
 * the rectangle's geometry is computed inline in its struct and is not exposed here.
 */
#include "engine/ui/UIRect.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void UIRect::Reflect(TypeBuilder<UIRect>& type) {
    type.Name("UIRect")
        .Field("x", &UIRect::x)
        .Field("y", &UIRect::y)
        .Field("width", &UIRect::width)
        .Field("height", &UIRect::height);
}

void RectOffset::Reflect(TypeBuilder<RectOffset>& type) {
    type.Name("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

}  // namespace engine
