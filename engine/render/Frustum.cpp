#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Gribb–Hartmann: each plane is the fourth row of the matrix plus or minus another row.
    glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum frustum;
    frustum.m_planes = {row3 + row0, row3 - row0, row3 + row1,
                        row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& plane : frustum.m_planes) {
        float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.empty()) return false;
    for (const glm::vec4& plane : m_planes) {
        glm::vec3 normal(plane);
        // The box corner furthest along the plane's inward normal.
        glm::vec3 corner(normal.x >= 0 ? box.max.x : box.min.x,
                         normal.y >= 0 ? box.max.y : box.min.y,
                         normal.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(normal, corner) + plane.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
    for (const glm::vec4& plane : m_planes) {
        if (glm::dot(glm::vec3(plane), point) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
