#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Color.h"

union SDL_Event;

namespace engine {

class DebugDraw;
class DebugDrawRenderer;
class DesktopInput;
class DrawList2D;
class GpuResources;
class OverlayRenderer;
class Runtime;
class SceneRenderer;
class Window;
struct QualityLevel;
struct WindowOptions;

// The windowed half of Graphics: the window and GL context, the 3D and overlay renderers and
// the desktop input. Created by Graphics::OpenWindow; Graphics calls PollEvents in the Input
// phase and Draw in the Render phase. Quit, focus and minimise events reach the runtime as
// Quit, SendApplicationFocus and SendApplicationPause.
class RenderSystem {
public:
    // Null with `error` set when the window, the GL context or the shaders cannot be made.
    static std::unique_ptr<RenderSystem> Create(Runtime& runtime, const WindowOptions& options,
                                                std::string& error);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Window& window() { return *m_window; }
    glm::ivec2 drawableSize() const;

    void PollEvents();
    // The cameras' views, the debug lines over them, then the overlay on top, into the back
    // buffer.
    void Draw(const DrawList2D& overlay, const DebugDraw& debug, const QualityLevel& quality,
              Color ambient);
    // Writes the frame just drawn (before Present) as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path);
    // Shows the frame just drawn.
    void Present();

private:
    explicit RenderSystem(Runtime& runtime);
    void HandleWindowEvent(int event);
    // F3 toggles the debug view; every other key goes to the desktop input.
    void HandleInputEvent(const SDL_Event& event);
    // The multisampled target the 3D view is drawn into before it is resolved to the window.
    unsigned SceneTarget(int samples, glm::ivec2 size);
    void ReleaseSceneTarget();

    Runtime& m_runtime;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<GpuResources> m_gpu;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<OverlayRenderer> m_overlay;
    std::unique_ptr<DebugDrawRenderer> m_debug;
    std::unique_ptr<DesktopInput> m_input;
    bool m_paused = false;
    bool m_frameReady = false;  // drawn and not yet presented

    unsigned m_msaaFramebuffer = 0;
    unsigned m_msaaColor = 0;
    unsigned m_msaaDepth = 0;
    int m_msaaSamples = 0;
    glm::ivec2 m_msaaSize{0};
};

}  // namespace engine
