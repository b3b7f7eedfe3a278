#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Enum.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Object;
template <typename T>
class TypeBuilder;

// ConstantPixelSize: one canvas unit is `constantScaleFactor` window pixels.
// ScaleWithScreenSize: canvas units are those of the reference resolution, scaled to the
// window's size.
ENGINE_ENUM(CanvasScaleMode, int, ConstantPixelSize, ScaleWithScreenSize);

// A screen-space surface the UI is drawn on, covering the whole window. Its children are laid
// out in canvas units (y up, origin lower-left); the UISystem draws root canvases in
// `sortingOrder`, then scene order, and hit-tests them in the reverse order. A canvas below
// another canvas is an ordinary element of the outer one.
//
// Scale with screen size: the scale factor blends, in log space, window width ÷ reference width
// (matchWidthOrHeight 0) with window height ÷ reference height (1), so a 0.5 match keeps the
// geometric mean and a landscape UI authored for 1920 × 1080 keeps its proportions at any size.
class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // [pixels] zero: the project's reference resolution.
    glm::vec2 referenceResolution{0.0f, 0.0f};
    // [0 … 1] 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;
    // Higher draws later, on top of lower.
    int sortingOrder = 0;
    // Lays the children out in the screen's safe area (UISystem::safeArea) rather than the whole
    // screen, so anchored controls stay clear of a phone's notch and rounded corners. Drawing
    // and touches still cover the whole screen.
    bool fitSafeArea = false;

    bool isRootCanvas() const;
    // [window pixels per canvas unit].
    float scaleFactor() const;
    // [canvas units] the window's size in canvas units.
    glm::vec2 size() const;
    // [canvas units] the rect a root canvas lays its children out in: the whole canvas, or the
    // safe area with `fitSafeArea`.
    UIRect layoutRect() const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;
    UIRect CanvasToScreen(const UIRect& canvasRect) const;
    UIRect ScreenToCanvas(const UIRect& screenRect) const;

    // The outermost canvas among `object` and its ancestors; null when there is none.
    static Canvas* RootCanvasOf(const Object& object);

    static void Reflect(TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 screenSize() const;
};

}  // namespace engine
