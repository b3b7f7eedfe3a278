#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Surface of a mesh: a colour multiplied with an optional texture, lit by the scene's lights
// unless `unlit`. A ".json" resource of type "Material", or inline in a MeshRenderer.
class Material : public Asset {
public:
    Color color;
    AssetRef<Texture> texture;
    // Texture coordinates are multiplied by this, so a floor can repeat its texture.
    glm::vec2 tiling{1.0f, 1.0f};
    bool unlit = false;

    static void Reflect(TypeBuilder<Material>& type);
};

}  // namespace engine
