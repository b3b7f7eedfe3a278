#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// How the window opens. Without a size it takes the largest window of the project's default
// aspect that fits the display's usable area, centred on it.
struct WindowOptions {
    std::optional<glm::ivec2> size;  // [points]
    bool fullscreen = false;         // desktop fullscreen: the display's own mode
};

// The largest size of `aspect`'s proportions inside `area`; zero when either is empty.
glm::ivec2 FitInside(glm::ivec2 aspect, glm::ivec2 area);

// The desktop window and its OpenGL 3.3 core context (SDL2). Owned by the RenderSystem; SDL
// types stay in Window.cpp.
class Window {
public:
    // Whether a window can be opened here: a display is named and SDL video starts.
    static bool VideoAvailable(std::string& reason);
    // Null with `error` set when SDL video, the window or the context cannot be made. `aspect`
    // is the default window's size, whose proportions a fitted window keeps.
    static std::unique_ptr<Window> Open(const std::string& title, glm::ivec2 aspect,
                                        const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // [pixels] of the GL drawable (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    // [points] of the window as the desktop sees it, the space of mouse positions.
    glm::ivec2 windowSize() const;
    // [points] of the window's top-left corner on the desktop.
    glm::ivec2 position() const;
    bool fullscreen() const;
    // Desktop fullscreen: the window manager gives the window the whole display, and its size
    // and place back on leaving.
    void SetFullscreen(bool fullscreen);
    void Swap();
    // Waits for the display's refresh on each swap (vsync) when true.
    void SetVsync(bool vsync);
    // Relative mouse mode: cursor hidden and held in the window, motion reported as deltas.
    void SetRelativeMouse(bool relative);
    bool relativeMouse() const { return m_relative; }

private:
    Window() = default;
    void Place(glm::ivec2 aspect, const WindowOptions& options);
    struct Native;
    std::unique_ptr<Native> m_native;
    bool m_relative = false;
    int m_vsync = -1;  // unknown until first set
};

}  // namespace engine
