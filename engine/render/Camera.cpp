/*
 * Turns a camera's fields and its object's transform into the matrices used for drawing. The
 * projection takes its width-to-height ratio from the target texture or the screen, while the view
 * depends on the transform alone. Reflect registers the fields under their own names.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"

namespace engine {

float Camera::aspect() const {
    if (const RenderTexture* target = targetTexture.get()) {
        // A target without a positive size falls through to the screen's ratio.
        if (target->size.x > 0 && target->size.y > 0) return target->size.x / target->size.y;
    }
    glm::ivec2 screen = ScreenSize(runtime());
    return screen.y > 0 ? float(screen.x) / float(screen.y) : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // World space is left-handed (+Z forward); GL view space looks down -Z, hence the flip.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) *
                      glm::mat4_cast(transform().rotation());
    // The object's scale is left out, so it can't distort the view. A point 5 ahead has local z
    // +5, which the flip turns into -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // A near of 0 becomes 0.0001, since a perspective projection divides by it.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(fov), aspect(), nearPlane, farPlane);
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Name("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
