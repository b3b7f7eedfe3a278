#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList2D.h"
#include "engine/render/GlProgram.h"

namespace engine {

class GpuResources;

// Draws a DrawList2D over the 3D view, in list order, with alpha blending. Text runs become
// textures (white, tinted when drawn) cached by content and dropped after a while unused.
// Owned by the RenderSystem; needs its GL context current.
class OverlayRenderer {
public:
    explicit OverlayRenderer(GpuResources& gpu);
    ~OverlayRenderer();
    bool Init(std::string& error);

    void Draw(const DrawList2D& list, glm::ivec2 screenSize);

private:
    struct CachedText {
        unsigned texture = 0;
        glm::ivec2 size{0};
        int64_t lastUsed = 0;
    };
    void DrawQuadCommand(const DrawQuad& quad);
    void DrawTextCommand(const DrawText& text);
    const CachedText& TextTexture(const DrawText& text);
    void DropIdleText();

    GpuResources& m_gpu;
    GlProgram m_program;
    unsigned m_vertexArray = 0;
    unsigned m_vertexBuffer = 0;
    int64_t m_frame = 0;
    std::unordered_map<std::string, CachedText> m_text;
};

}  // namespace engine
