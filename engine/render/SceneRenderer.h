#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Camera;
class GpuResources;
class Light;
class MeshRenderer;
class Runtime;
struct QualityLevel;

// Draws the 3D view of every active camera: lit, textured meshes, and a shadow map for the
// brightest shadow-casting directional light when the quality level has shadows. Owned by the
// RenderSystem; runs in the Render phase with the GL context current.
class SceneRenderer {
public:
    explicit SceneRenderer(GpuResources& gpu);
    ~SceneRenderer();
    // False with `error` set when a shader does not build.
    bool Init(std::string& error);

    // Cameras with a target texture draw first, then the screen cameras by depth into the bound
    // framebuffer (`screenFramebuffer`, `screenSize`).
    void Draw(Runtime& runtime, const QualityLevel& quality, Color ambient,
              unsigned screenFramebuffer, glm::ivec2 screenSize);

private:
    struct Scene;
    void DrawCamera(const Camera& camera, const Scene& scene, glm::ivec2 size);
    void DrawShadowMap(const Camera& camera, const Scene& scene, const Light& light);
    void SetLights(const Scene& scene);

    GpuResources& m_gpu;
    GlProgram m_lit;
    GlProgram m_depth;
    unsigned m_shadowFramebuffer = 0;
    unsigned m_shadowTexture = 0;
    glm::mat4 m_lightMatrix{1.0f};
    bool m_shadowActive = false;
};

}  // namespace engine
