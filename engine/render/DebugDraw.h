#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/signal/Signal.h"

namespace engine {

// Lines drawn over the 3D view for content authors: collider outlines, navigation data, paths.
// Owned by Graphics. While `enabled`, `drawing` is raised once a frame just before the frame is
// drawn, for producers to add their lines; the list is emptied at the start of each frame. A
// headless run draws nothing but fills the list the same way, so tests can read it.
class DebugDraw {
public:
    struct Line {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        Color color;
    };

    bool enabled = false;
    Signal<DebugDraw&> drawing;

    void AddLine(const glm::vec3& from, const glm::vec3& to, const Color& color);
    // The unit cube [-0.5, 0.5]³ carried by `transform` into world space.
    void AddBox(const glm::mat4& transform, const Color& color);
    // Three great circles.
    void AddSphere(const glm::vec3& center, float radius, const Color& color);

    const std::vector<Line>& lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
};

}  // namespace engine
