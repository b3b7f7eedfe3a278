#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class DrawList2D;
class RectTransform;
template <typename T>
class TypeBuilder;

// Base of everything the UI draws (Image, RawImage, Text): a colour and whether it catches
// touches. Only graphics are hit by the pointer; the event then goes to the nearest handler at
// or above the graphic's object. Drawn by the UISystem in hierarchy order.
class Graphic : public Component {
public:
    Color color;
    // False: touches pass through this graphic as if it were not there.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Set by a Selectable's colour transition; multiplies `color` when drawn, never saved.
    Color tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    // What is drawn: colour × tint, with the alpha of the canvas groups above multiplied in.
    Color DrawColor(float groupAlpha) const;

    // Adds this graphic's quads or text runs for `screenRect` [window pixels].
    virtual void Draw(DrawList2D& list, const UIRect& screenRect, float scaleFactor,
                      Color color) const = 0;

    template <typename T>
    static void ReflectGraphic(TypeBuilder<T>& type) {
        type.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
    }

private:
    Color m_tint;
};

}  // namespace engine
