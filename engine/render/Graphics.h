#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/project/ProjectSettings.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Window.h"
#include "engine/signal/Signal.h"

namespace engine {

class RenderSystem;
class Runtime;

// Edges of the screen that hold no UI: a phone's notch, rounded corners, the home indicator
// [pixels]. A desktop window has none; a run can simulate a phone's.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The runtime's graphics state, present in every run: the quality level, the screen size, the
// UI overlay of the frame, and the texture and model loaders. A windowed run adds a
// RenderSystem (window, GL, desktop input) through OpenWindow(); headless runs never touch SDL
// video or GL, yet fill the same overlay, so tests can look at what would be drawn.
//
// Each frame: BeginFrame, at the start, empties the overlay; any code may add to it until
// Render, the frame's last step before the sweep, which raises `buildingOverlay` for last-moment
// producers (the UI canvases) and then draws the 3D view and the overlay in a windowed run. The
// overlay stays readable after Step().
class Graphics {
public:
    explicit Graphics(Runtime& runtime);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Whether a windowed run can work here: a display is named and SDL video starts.
    static bool VideoAvailable(std::string& reason);
    // Opens the window and switches the runtime to the real clock; false (logged) on failure,
    // leaving the run headless.
    bool OpenWindow(const WindowOptions& options = {});
    // Null in a headless run.
    RenderSystem* renderSystem() { return m_renderSystem.get(); }

    // [pixels] the window's drawable size; headless, the size set below or the default window
    // size.
    glm::ivec2 screenSize() const;
    // The simulated screen of a headless run [pixels, each above 0]; a window ignores it.
    void SetHeadlessScreenSize(glm::ivec2 size) { m_headlessScreenSize = size; }

    // The part of the screen the UI keeps its controls inside: the screen less the insets, which
    // the platform reports (none on a desktop) or a run sets to simulate a phone.
    const ScreenInsets& safeAreaInsets() const { return m_safeAreaInsets; }
    void SetSafeAreaInsets(const ScreenInsets& insets) { m_safeAreaInsets = insets; }

    // Index into the project's quality levels, clamped to the list.
    int qualityLevel() const { return m_qualityLevel; }
    void SetQualityLevel(int level);
    const QualityLevel& quality() const;

    // Light that reaches every surface, before the scene's lights.
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

    DrawList2D& overlay() { return m_overlay; }
    // Lines over the 3D view for content authors; F3 in the window toggles it.
    DebugDraw& debugDraw() { return m_debugDraw; }
    Signal<DrawList2D&> buildingOverlay;

    // Writes a PNG of the first frame drawn at or after `atSeconds` of real time, then quits.
    // Headless runs have no picture: the request logs an error and quits at that time.
    void RequestScreenshot(std::string path, double atSeconds);
    // True once a requested screenshot has been written.
    bool screenshotWritten() const { return m_screenshotWritten; }

private:
    friend class Runtime;  // Step begins and renders the frame
    void BeginFrame();
    void Render();
    void TakeDueScreenshot();
    void RegisterLoaders();

    Runtime& m_runtime;
    int m_qualityLevel = 0;
    DrawList2D m_overlay;
    DebugDraw m_debugDraw;
    std::unique_ptr<RenderSystem> m_renderSystem;
    std::optional<glm::ivec2> m_headlessScreenSize;
    ScreenInsets m_safeAreaInsets;
    std::string m_screenshotPath;
    double m_screenshotAt = -1.0;
    bool m_screenshotWritten = false;
};

}  // namespace engine
