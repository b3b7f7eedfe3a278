#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/render/Bounds.h"

namespace engine {

// World-space geometry a navigation mesh is built from, with the build settings. Every triangle
// blocks agents; only walkable ones (and only where their slope allows) can be walked on, so a
// crate marked not walkable is an obstacle without a walkable top. Boxes are solid as well: the
// floor they stand on is not walkable inside them, as it would be under hollow triangles.
struct NavMeshInput {
    NavMeshBuildSettings settings;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from above
    std::vector<uint8_t> walkable;  // one per triangle: 1 walkable, 0 obstacle only
    std::vector<glm::mat4> solids;  // the boxes: unit cubes at the origin mapped to the world

    size_t triangleCount() const { return walkable.size(); }
    Bounds bounds() const;

    // Appends a triangle list given in the space `toWorld` maps from.
    void AddTriangles(std::span<const glm::vec3> points, std::span<const uint32_t> triangles,
                      bool isWalkable, const glm::mat4& toWorld = glm::mat4(1.0f));
    // Appends a box of `size` centred on `center`, turned by `rotation`.
    void AddBox(const glm::vec3& center, const glm::vec3& size, bool isWalkable,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Appends the unit cube centred on the origin, mapped by `toWorld`: its faces and its volume.
    void AddBox(const glm::mat4& toWorld, bool isWalkable);

    // CRC-32 of the settings and the geometry: what a baked file must have been built from.
    uint32_t Checksum() const;
};

}  // namespace engine
