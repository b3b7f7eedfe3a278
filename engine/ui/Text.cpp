/*
 * Turns a text element into a single run for the 2D draw list, in window pixels, and registers its
 * fields for reflection.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/DrawList2D.h"

namespace engine {

void Text::Draw(DrawList2D& list, const UIRect& screenRect, float scaleFactor,
                Color drawColor) const {
    if (text.empty() || drawColor.a <= 0.0f) return;
    // Anchors are numbered row by row, three to a row: MiddleRight is 5, so column 5 % 3 = 2 and
    // row 5 / 3 = 1. The casts below rely on TextAlign and TextVerticalAlign counting in the same
    // order.
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    DrawText run;
    run.text = text;
    run.rect = {screenRect.x, screenRect.y, screenRect.width, screenRect.height};
    run.fontSize = fontSize * scaleFactor;
    run.color = drawColor;
    run.align = static_cast<TextAlign>(column);
    run.verticalAlign = static_cast<TextVerticalAlign>(row);
    run.wrap = wrap;
    run.bold = bold;
    list.AddText(std::move(run));
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Name("Text");
    ReflectGraphic(type);
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Method("SetText", &Text::SetText, "text");
}

}  // namespace engine
