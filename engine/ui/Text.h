#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A run of UTF-8 text drawn inside the element's rect, wrapped at its width. The font size is in
// canvas units, so text scales with the canvas. Not a raycast target unless asked: a label
// never hides the button below it.
class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = {0.2f, 0.2f, 0.2f, 1.0f};
    }

    std::string text;
    // [canvas units]
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // False: lines run past the rect's right edge.
    bool wrap = true;

    // Bindable setter for event lists ("text" from a button's click).
    void SetText(const std::string& value) { text = value; }

    void Draw(DrawList2D& list, const UIRect& screenRect, float scaleFactor,
              Color color) const override;

    static void Reflect(TypeBuilder<Text>& type);
};

}  // namespace engine
