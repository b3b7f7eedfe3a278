/*
 * Ties the window, its GL context and the renderers to a Runtime. Events are polled and passed on
 * as focus, pause, quit or input. Draw renders the scene and debug lines into a multisampled
 * target or straight into the window, resolves the former, then puts the overlay on top and marks
 * the frame ready. Present swaps a ready frame and clears the mark, so a screenshot has to be
 * taken between the two.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/project/ProjectSettings.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DebugDrawRenderer.h"
#include "engine/render/DesktopInput.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Graphics.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime) : m_runtime(runtime) {}

// Returns null with `error` set when the window or a renderer fails; the partly built system is
// then destroyed by its unique_ptr. The window comes first because the GL calls below need its
// context.
std::unique_ptr<RenderSystem> RenderSystem::Create(Runtime& runtime, const WindowOptions& options,
                                                   std::string& error) {
    std::unique_ptr<RenderSystem> system(new RenderSystem(runtime));
    system->m_window = Window::Open(runtime.project().productName,
                                    DefaultWindowSize(runtime.project()), options, error);
    if (!system->m_window) return nullptr;
    Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    system->m_gpu = std::make_unique<GpuResources>();
    system->m_scene = std::make_unique<SceneRenderer>(*system->m_gpu);
    system->m_overlay = std::make_unique<OverlayRenderer>(*system->m_gpu);
    system->m_debug = std::make_unique<DebugDrawRenderer>();
    if (!system->m_scene->Init(error) || !system->m_overlay->Init(error) ||
        !system->m_debug->Init(error)) {
        error = "shader: " + error;
        return nullptr;
    }
    system->m_input = std::make_unique<DesktopInput>(runtime, system->m_window.get());
    SDL_StartTextInput();
    return system;
}

RenderSystem::~RenderSystem() {
    // GL objects go while the context still exists.
    m_debug.reset();
    // The overlay and scene renderers were built on a reference to m_gpu, so they go before it.
    m_overlay.reset();
    m_scene.reset();
    m_gpu.reset();
    ReleaseSceneTarget();
}

glm::ivec2 RenderSystem::drawableSize() const {
    return m_window->drawableSize();
}

void RenderSystem::PollEvents() {
    m_input->BeginEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            m_runtime.Quit();
        else if (event.type == SDL_WINDOWEVENT)
            HandleWindowEvent(event.window.event);
        else
            HandleInputEvent(event);
    }
}

// F3 toggles debug drawing. Key repeats are ignored, or holding the key would flip it over and
// over. The event still reaches the input afterwards.
void RenderSystem::HandleInputEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) {
        DebugDraw& debug = m_runtime.graphics().debugDraw();
        debug.enabled = !debug.enabled;
    }
    m_input->Handle(event);
}

void RenderSystem::HandleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_runtime.SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases that happen while another window has the focus are not delivered here, so
            // held keys and the pointer press would stay down. They are let go before the
            // application hears of the change.
            m_runtime.input().ReleaseAll();
            m_runtime.input().pointer().FeedPress(false);
            m_runtime.SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // m_paused keeps the notifications paired: a repeated minimize sends nothing, and
            // neither does a SHOWN event for a window that was not minimized.
            if (!m_paused) m_runtime.SendApplicationPause(true);
            m_paused = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (m_paused) m_runtime.SendApplicationPause(false);
            m_paused = false;
            break;
        default:
            break;
    }
}

// Returns the framebuffer to draw the scene into, where 0 means the window itself. The
// multisampled target is kept between frames and rebuilt when the requested sample count or the
// size changes.
unsigned RenderSystem::SceneTarget(int samples, glm::ivec2 size) {
    if (samples <= 0) {
        ReleaseSceneTarget();
        return 0;
    }
    if (m_msaaFramebuffer && samples == m_msaaSamples && size == m_msaaSize)
        return m_msaaFramebuffer;
    ReleaseSceneTarget();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Stores the requested count, not the clamped one. If 8 is asked for and the driver allows 4,
    // the storage gets 4 but the next request still compares 8 with 8 and reuses the target.
    m_msaaSamples = samples;
    m_msaaSize = size;
    samples = std::min(samples, int(maxSamples));
    glGenFramebuffers(1, &m_msaaFramebuffer);
    glGenRenderbuffers(1, &m_msaaColor);
    glGenRenderbuffers(1, &m_msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepth);
    // Colour and depth need the same sample count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Multisampling ({} samples) is not available; drawing without it", samples);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseSceneTarget();
        m_msaaSamples = samples;  // do not retry every frame
        return 0;
    }
    return m_msaaFramebuffer;
}

// Zeroing the names makes a repeated call harmless and tells SceneTarget that there is nothing to
// reuse.
void RenderSystem::ReleaseSceneTarget() {
    if (m_msaaFramebuffer) glDeleteFramebuffers(1, &m_msaaFramebuffer);
    if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
    if (m_msaaDepth) glDeleteRenderbuffers(1, &m_msaaDepth);
    m_msaaFramebuffer = m_msaaColor = m_msaaDepth = 0;
    m_msaaSamples = 0;
}

void RenderSystem::Draw(const DrawList2D& overlay, const DebugDraw& debug,
                        const QualityLevel& quality, Color ambient) {
    glm::ivec2 size = drawableSize();
    // A window without area leaves m_frameReady as it was, so this call gives Present nothing new
    // to swap.
    if (size.x <= 0 || size.y <= 0) return;
    unsigned target = SceneTarget(quality.msaaSamples, size);
    // Bound here in every case, because SceneTarget may return with either its new framebuffer or
    // the window's bound.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_scene->Draw(m_runtime, quality, ambient, target, size);
    // Drawn before the resolve, so the debug lines are multisampled along with the scene.
    if (debug.enabled) m_debug->Draw(m_runtime, debug.lines(), size);
    if (target) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copying from a multisampled framebuffer to a single-sampled one averages the samples,
        // and GL requires both rectangles to have the same size. Depth is not copied, as the
        // overlay draws with depth testing off.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The overlay goes straight to the window at pixel resolution, after the resolve that would
    // otherwise overwrite it.
    m_overlay->Draw(overlay, size);
    m_gpu->EndFrame();
    m_frameReady = true;
}

void RenderSystem::Present() {
    // A target frame rate is kept by the frame clock's sleep, and vsync would fight it; without
    // one the display's refresh paces the loop.
    m_window->SetVsync(m_runtime.time().targetFrameRate() <= 0);
    if (m_frameReady) m_window->Swap();
    m_frameReady = false;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    glm::ivec2 size = drawableSize();
    // After a swap the contents of the back buffer are undefined, so the pixels can be read only
    // while a drawn frame still waits for Present.
    if (!m_frameReady || size.x <= 0 || size.y <= 0) {
        Log::Error("Screenshot {}: no frame has been drawn", path);
        return false;
    }
    // Widening the first factor makes the whole product size_t, so large windows do not overflow
    // int.
    std::vector<uint8_t> pixels(size_t(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    // GL rows run bottom-up; PNG rows top-down. The picture is opaque whatever alpha the scene
    // left.
    SDL_LockSurface(surface);
    for (int row = 0; row < size.y; ++row) {
        // Rows are found by the surface's pitch, which may be larger than the width times 4.
        auto* out = static_cast<uint8_t*>(surface->pixels) + size_t(row) * surface->pitch;
        // With a height of 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
        std::memcpy(out, pixels.data() + size_t(size.y - 1 - row) * size.x * 4, size_t(size.x) * 4);
        for (int x = 0; x < size.x; ++x) out[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(surface);
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Error("Screenshot {}: cannot write the file: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
