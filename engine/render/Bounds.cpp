/*
 * Grows a box point by point, and transforms one by growing a new box over its eight moved
 * corners.
 */
#include "engine/render/Bounds.h"

namespace engine {

void Bounds::Encapsulate(const glm::vec3& point) {
    if (empty()) {
        min = max = point;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    if (empty()) return {};
    Bounds result;
    // Bits 0, 1 and 2 pick max over min on x, y and z: corner 5 is (max.x, min.y, max.z).
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                        (corner & 4) ? max.z : min.z);
        result.Encapsulate(glm::vec3(matrix * glm::vec4(local, 1.0f)));
    }
    return result;
}

}  // namespace engine
