#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/resources/Asset.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangle list geometry in object space: a generated primitive or a model file's meshes merged.
// The renderer uploads it on first draw and again whenever `version` changes.
class Mesh : public Asset {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

    const Bounds& bounds() const { return m_bounds; }
    // Unique across the process, as for Texture::version().
    uint64_t version() const { return m_version; }
    // Call after editing the vertices or indices: refreshes the bounds and the GPU copy.
    void Changed();

private:
    Bounds m_bounds;
    uint64_t m_version = 0;
};

}  // namespace engine
