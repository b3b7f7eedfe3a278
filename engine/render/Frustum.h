#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a view volume, taken from a view-projection matrix (GL clip space). Pure
// math, so visibility means the same in headless and windowed runs.
class Frustum {
public:
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // Conservative: a box near a corner outside two planes may still count as inside.
    bool Intersects(const Bounds& box) const;
    bool Contains(const glm::vec3& point) const;

private:
    // (normal, distance) with normal pointing inwards: inside when dot(n, p) + d >= 0.
    std::array<glm::vec4, 6> m_planes{};
};

}  // namespace engine
