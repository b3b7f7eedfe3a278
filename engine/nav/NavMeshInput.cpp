/*
 * Gathers level geometry into flat world-space arrays from which a navigation mesh is built. Both
 * AddBox overloads end in AddTriangles, which moves points to world space as they come in and
 * keeps vertices, indices and walkable flags growing together. A box leaves its matrix in the
 * solids list too, so its volume is known as well as its faces.
 */
#include "engine/nav/NavMeshInput.h"

#include <zlib.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The unit cube's corners and its twelve triangles, wound outward.
constexpr std::array<glm::vec3, 8> kCubeCorners = {{{-0.5f, -0.5f, -0.5f},
                                                    {0.5f, -0.5f, -0.5f},
                                                    {0.5f, 0.5f, -0.5f},
                                                    {-0.5f, 0.5f, -0.5f},
                                                    {-0.5f, -0.5f, 0.5f},
                                                    {0.5f, -0.5f, 0.5f},
                                                    {0.5f, 0.5f, 0.5f},
                                                    {-0.5f, 0.5f, 0.5f}}};
// Indices into kCubeCorners. In the +Y row, triangle 3, 7, 6 has edges (0, 0, 1) and (1, 0, 1)
// from corner 3; their cross product is (0, 1, 0), so the top faces up.
constexpr std::array<uint32_t, 36> kCubeTriangles = {
    0, 2, 1, 0, 3, 2,  // -Z
    4, 5, 6, 4, 6, 7,  // +Z
    0, 4, 7, 0, 7, 3,  // -X
    1, 2, 6, 1, 6, 5,  // +X
    3, 7, 6, 3, 6, 2,  // +Y
    0, 1, 5, 0, 5, 4,  // -Y
};

template <typename T>
uLong Crc(uLong crc, const std::vector<T>& values) {
    return crc32(crc, reinterpret_cast<const Bytef*>(values.data()),
                 static_cast<uInt>(values.size() * sizeof(T)));
}

}  // namespace

Bounds NavMeshInput::bounds() const {
    // Without vertices the default-constructed box is returned as it is.
    Bounds box;
    for (const glm::vec3& vertex : vertices) box.Encapsulate(vertex);
    return box;
}

void NavMeshInput::AddTriangles(std::span<const glm::vec3> points,
                                std::span<const uint32_t> triangles, bool isWalkable,
                                const glm::mat4& toWorld) {
    // Must be read before the points are appended: with 8 vertices stored, the caller's index 2
    // becomes 10.
    auto base = static_cast<uint32_t>(vertices.size());
    for (const glm::vec3& point : points)
        vertices.push_back(glm::vec3(toWorld * glm::vec4(point, 1)));
    for (uint32_t index : triangles) indices.push_back(base + index);
    // One flag per three indices, so the 36 cube indices add 12. triangleCount() relies on this,
    // and the index count has to be a multiple of three.
    walkable.insert(walkable.end(), triangles.size() / 3, isWalkable ? 1 : 0);
}

void NavMeshInput::AddBox(const glm::vec3& center, const glm::vec3& size, bool isWalkable,
                          const glm::quat& rotation) {
    // Applies right to left: the cube is scaled along its own axes, then turned, then moved.
    // Another order would skew the box or swing it around the origin.
    glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation) *
                        glm::scale(glm::mat4(1.0f), size);
    AddBox(toWorld, isWalkable);
}

void NavMeshInput::AddBox(const glm::mat4& toWorld, bool isWalkable) {
    AddTriangles(kCubeCorners, kCubeTriangles, isWalkable, toWorld);
    solids.push_back(toWorld);
}

uint32_t NavMeshInput::Checksum() const {
    const float fields[] = {settings.agentRadius, settings.agentHeight, settings.maxClimb,
                            settings.maxSlope, settings.cellSize};
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(fields), sizeof(fields));
    crc = Crc(crc, vertices);
    crc = Crc(crc, indices);
    crc = Crc(crc, walkable);
    crc = Crc(crc, solids);
    return static_cast<uint32_t>(crc);
}

}  // namespace engine
