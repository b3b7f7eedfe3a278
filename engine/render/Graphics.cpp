/*
 * Runs the graphics side of a frame and owns the optional window. BeginFrame() empties the overlay
 * and debug lines, and Render() lets subscribers fill them, draws, takes a due screenshot and
 * presents. Without a RenderSystem the same lists are still filled, while the drawing calls are
 * skipped. The constructor reads the runtime's project and resources, so both must be ready by
 * then.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Clock.h"

namespace engine {

Graphics::Graphics(Runtime& runtime) : m_runtime(runtime) {
    SetQualityLevel(runtime.project().defaultQualityLevel);
    RegisterLoaders();
}

// Defined here, where RenderSystem is a complete type; the header just declares it, and unique_ptr
// needs the full type to delete it.
Graphics::~Graphics() = default;

bool Graphics::VideoAvailable(std::string& reason) {
    return Window::VideoAvailable(reason);
}

bool Graphics::OpenWindow(const WindowOptions& options) {
    // A window that is already open counts as success, and the new options are ignored.
    if (m_renderSystem) return true;
    std::string error;
    m_renderSystem = RenderSystem::Create(m_runtime, options, error);
    if (!m_renderSystem) {
        Log::Error("Cannot open the window: {}", error);
        return false;
    }
    m_runtime.SetClock(MakeRealClock());
    return true;
}

glm::ivec2 Graphics::screenSize() const {
    if (m_renderSystem) return m_renderSystem->drawableSize();
    return m_headlessScreenSize.value_or(DefaultWindowSize(m_runtime.project()));
}

// With 3 levels, 5 becomes 2 and -1 becomes 0. An empty list is handled apart, as clamp needs its
// upper bound not below the lower; quality() then returns its built-in level.
void Graphics::SetQualityLevel(int level) {
    int count = static_cast<int>(m_runtime.project().qualityLevels.size());
    m_qualityLevel = count == 0 ? 0 : std::clamp(level, 0, count - 1);
}

const QualityLevel& Graphics::quality() const {
    static const QualityLevel kNone{"Default", 0, false};
    const auto& levels = m_runtime.project().qualityLevels;
    return levels.empty() ? kNone : levels[static_cast<size_t>(m_qualityLevel)];
}

void Graphics::RequestScreenshot(std::string path, double atSeconds) {
    m_screenshotPath = std::move(path);
    // Negative times are raised to 0 because a negative value means that no request is pending. A
    // new request replaces one still waiting.
    m_screenshotAt = std::max(0.0, atSeconds);
}

void Graphics::BeginFrame() {
    m_overlay.Clear();
    m_debugDraw.Clear();
    if (m_renderSystem) m_renderSystem->PollEvents();
}

void Graphics::Render() {
    buildingOverlay.Raise(m_overlay);
    if (m_debugDraw.enabled) m_debugDraw.drawing.Raise(m_debugDraw);
    if (m_renderSystem) m_renderSystem->Draw(m_overlay, m_debugDraw, quality(), ambientLight);
    // Taken between drawing and presenting, since the back buffer's contents are undefined after a
    // swap.
    TakeDueScreenshot();
    if (m_renderSystem) m_renderSystem->Present();
}

void Graphics::TakeDueScreenshot() {
    if (m_screenshotAt < 0.0 || m_runtime.time().realtimeSinceStartup() < m_screenshotAt) return;
    // Cleared first so that the request fires once. Success, failure and a headless run all end in
    // Quit(); screenshotWritten() tells them apart.
    m_screenshotAt = -1.0;
    if (!m_renderSystem) {
        Log::Error("Screenshot {}: a headless run draws nothing", m_screenshotPath);
    } else if (m_renderSystem->SaveScreenshot(m_screenshotPath)) {
        m_screenshotWritten = true;
        Log::Info("Screenshot written to {}", m_screenshotPath);
    }
    m_runtime.Quit();
}

// Maps file extensions to loaders. Both log their own errors and return null on failure.
void Graphics::RegisterLoaders() {
    auto loadTexture = [](Runtime&, const ResourceFile& file) -> std::unique_ptr<Asset> {
        auto texture = std::make_unique<Texture>();
        std::string error;
        if (!texture->LoadFile(file.file, error)) {
            Log::Error("{}: cannot decode the image: {}", file.displayName, error);
            return nullptr;
        }
        return texture;
    };
    Resources& resources = m_runtime.resources();
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        resources.RegisterLoader(extension, loadTexture);
    auto loadModel = [](Runtime&, const ResourceFile& file) -> std::unique_ptr<Asset> {
        return LoadGltfMesh(file.file, file.displayName);
    };
    for (const char* extension : {".gltf", ".glb"}) resources.RegisterLoader(extension, loadModel);
}

}  // namespace engine
