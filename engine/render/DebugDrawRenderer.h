#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/render/DebugDraw.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Runtime;

// Draws DebugDraw's lines through the screen's front camera, over everything the 3D view drew
// (no depth test, so outlines show through walls). Owned by the RenderSystem.
class DebugDrawRenderer {
public:
    DebugDrawRenderer() = default;
    ~DebugDrawRenderer();
    DebugDrawRenderer(const DebugDrawRenderer&) = delete;
    DebugDrawRenderer& operator=(const DebugDrawRenderer&) = delete;

    bool Init(std::string& error);
    void Draw(Runtime& runtime, const std::vector<DebugDraw::Line>& lines, glm::ivec2 size);

private:
    GlProgram m_program;
    unsigned m_vertexArray = 0;
    unsigned m_buffer = 0;
    std::vector<float> m_vertices;  // position and colour per line end
};

}  // namespace engine
