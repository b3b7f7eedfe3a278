#pragma once

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box [min, max]. An empty box has min > max and intersects nothing.
struct Bounds {
    glm::vec3 min{1.0f};
    glm::vec3 max{-1.0f};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    void Encapsulate(const glm::vec3& point);
    // The box around this one after `matrix` moved, turned and scaled it.
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
