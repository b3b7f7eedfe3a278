#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

// Base of the components that draw something in the 3D view. Visibility is a frustum test of
// the world bounds against every active camera: pure math, the same headless and windowed.
class Renderer : public Component {
public:
    bool castShadows = true;

    // Object-space box around what it draws; empty when it draws nothing.
    virtual Bounds localBounds() const = 0;
    Bounds worldBounds() const;
    // Enabled on an active object, and inside the view volume of at least one active camera
    // that draws its object's layer.
    bool isVisible() const;
};

}  // namespace engine
