/*
 * Breaks boxes and spheres down into single lines, which AddLine appends to one shared list.
 * Points are stored in world space, so whoever reads the list needs no further transform.
 */
#include "engine/render/DebugDraw.h"

#include <glm/gtc/constants.hpp>

namespace engine {

void DebugDraw::AddLine(const glm::vec3& from, const glm::vec3& to, const Color& color) {
    m_lines.push_back({from, to, color});
}

void DebugDraw::AddBox(const glm::mat4& transform, const Color& color) {
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corner[i] = glm::vec3(transform * glm::vec4(local, 1.0f));
    }
    // The twelve edges join corners that differ in one bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Skipping set bits adds each edge once, from its lower corner: 1 joins 3 and 5, but
            // not 0.
            if (!(i & bit)) AddLine(corner[i], corner[i | bit], color);
        }
    }
}

void DebugDraw::AddSphere(const glm::vec3& center, float radius, const Color& color) {
    constexpr int kSegments = 24;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 previous{0.0f};
        // Runs 25 points for 24 lines: the first only sets previous, the last returns to the start
        // and closes the circle.
        for (int i = 0; i <= kSegments; ++i) {
            float angle = glm::two_pi<float>() * float(i) / kSegments;
            glm::vec2 circle(std::cos(angle) * radius, std::sin(angle) * radius);
            glm::vec3 point = center;
            // Axis 0 varies y and z, giving the circle around x.
            point[(axis + 1) % 3] += circle.x;
            point[(axis + 2) % 3] += circle.y;
            if (i > 0) AddLine(previous, point, color);
            previous = point;
        }
    }
}

}  // namespace engine
