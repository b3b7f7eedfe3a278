/*
 * Moves the local box to world space with the object's matrix and tests it against the active
 * cameras that draw its layer, stopping at the first hit; the box is computed once, before the
 * loop.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Bounds Renderer::worldBounds() const {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    Bounds box = worldBounds();
    for (Camera* camera : runtime().FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled() && camera->DrawsLayer(object().layer()) &&
            camera->frustum().Intersects(box))
            return true;
    }
    return false;
}

}  // namespace engine
