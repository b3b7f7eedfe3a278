#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/AssetRef.h"

namespace engine {

template <typename T>
class TypeBuilder;

ENGINE_ENUM(CameraClearFlags, int, SolidColor, Depth, Nothing);

// A perspective view from its object's transform, looking along the object's forward (+Z) with
// +Y up. Active cameras draw in ascending `depth`, each over the previous one; a camera with a
// target texture draws there instead of to the screen.
class Camera : public Component {
public:
    // [degrees] vertical field of view [Limit: 1 … 179].
    float fieldOfView = 60.0f;
    // [metres] clip distances [Limit: 0 < near < far].
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Draw order among cameras: lower first.
    float depth = 0.0f;
    AssetRef<RenderTexture> targetTexture;
    // Layers it draws: bit n set draws objects of layer n [default: all].
    int cullingMask = -1;

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1;
    }

    // Width / height of what it draws into: its target texture, else the screen.
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    static void Reflect(TypeBuilder<Camera>& type);
};

}  // namespace engine
