/*
 * Opens an SDL window with a GL 3.3 core context and places it on the first display. Open starts
 * SDL video, creates the window hidden, adds the context and calls Place, which sizes the window,
 * shows it and places it again once its frame is known. Native owns the SDL handles and one
 * reference to the video subsystem, and the remaining methods pass through to them, so they need a
 * window that Open returned.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log/Log.h"

namespace engine {
namespace {

// The desktop less its panels and docks, on the first display; the whole display when the
// platform cannot tell.
SDL_Rect UsableArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        SDL_GetDisplayBounds(0, &area);
    return area;
}

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window manager's frame around a shown window; zero where the platform cannot tell.
Borders FrameOf(SDL_Window* window) {
    Borders frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right))
        return {};
    return frame;
}

// Keeps a window no larger than the area wholly on it; a larger one keeps its top-left corner.
int CentredOn(int start, int length, int size) {
    // A length of 1000 and a size of 800 from start 0 gives 100; a size of 1200 would give -100,
    // which the clamp turns into 0.
    return start + std::max(0, (length - size) / 2);
}

}  // namespace

// The smaller ratio wins, so neither side overflows. For 1280 × 720 in 1000 × 1000 the ratios are
// 0.78 and 1.39, giving 1000 × 562 with the fraction cut off. A very thin shape still gets at
// least 1 per side.
glm::ivec2 FitInside(glm::ivec2 aspect, glm::ivec2 area) {
    if (aspect.x <= 0 || aspect.y <= 0 || area.x <= 0 || area.y <= 0) return {0, 0};
    double scale = std::min(double(area.x) / aspect.x, double(area.y) / aspect.y);
    return {std::max(1, int(aspect.x * scale)), std::max(1, int(aspect.y * scale))};
}

// Made only after SDL video has started, so its destructor's quit balances that start. The context
// goes before the window it was created for, and null handles from a partly failed Open are
// skipped.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Native() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool Window::VideoAvailable(std::string& reason) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        reason = "no display (DISPLAY is not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("SDL video failed to start: ") + SDL_GetError();
        return false;
    }
    // The start was just a probe. SDL counts starts per subsystem, so this gives back one
    // reference and does not close video that is in use elsewhere.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Window> Window::Open(const std::string& title, glm::ivec2 aspect,
                                     const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video failed to start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    // From here on an early return is enough to clean up: dropping `window` destroys Native, which
    // releases what has been made so far.
    window->m_native = std::make_unique<Native>();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in the renderer's own target, so the quality level can change it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // Opened hidden and shown once placed on the display.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window->m_native->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                                SDL_WINDOWPOS_UNDEFINED, aspect.x, aspect.y, flags);
    if (!window->m_native->window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    window->m_native->context = SDL_GL_CreateContext(window->m_native->window);
    if (!window->m_native->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    window->Place(aspect, options);
    return window;
}

void Window::Place(glm::ivec2 aspect, const WindowOptions& options) {
    SDL_Window* native = m_native->window;
    SDL_Rect area = UsableArea();
    // The frame is subtracted before fitting and added back before centring, because SDL sizes and
    // positions the client area. With a 30-high title bar, an area 1050 high and a client height
    // of 1000, the outer top is (1050 - 1030) / 2 = 10 and the client area starts at 40.
    auto placeWithin = [&](Borders frame) {
        glm::ivec2 inner{area.w - frame.left - frame.right, area.h - frame.top - frame.bottom};
        // An explicit size is taken as given, even when larger than the display; the default size
        // steps in when the result is empty.
        glm::ivec2 size = options.size.value_or(FitInside(aspect, inner));
        if (size.x <= 0 || size.y <= 0) size = aspect;
        SDL_SetWindowSize(native, size.x, size.y);
        SDL_SetWindowPosition(
            native, CentredOn(area.x, area.w, size.x + frame.left + frame.right) + frame.left,
            CentredOn(area.y, area.h, size.y + frame.top + frame.bottom) + frame.top);
    };
    placeWithin({});
    // The frame a window manager draws counts against the usable area; it is known only once
    // the window is shown, and some platforms never tell (zero then).
    SDL_ShowWindow(native);
    // Lets SDL process the events that follow showing the window before the frame is measured.
    SDL_PumpEvents();
    Borders frame = FrameOf(native);
    if (frame.top + frame.left + frame.bottom + frame.right > 0) placeWithin(frame);
    if (options.fullscreen) SetFullscreen(true);
    glm::ivec2 at = position(), shown = windowSize();
    Log::Info("Window {} × {} at {}, {} on a usable area of {} × {}{}", shown.x, shown.y, at.x,
              at.y, area.w, area.h, fullscreen() ? " (fullscreen)" : "");
}

// Defined here, where Native is a complete type, as unique_ptr needs for deleting it.
Window::~Window() = default;

glm::ivec2 Window::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_native->window, &width, &height);
    return {width, height};
}

glm::ivec2 Window::windowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_native->window, &width, &height);
    return {width, height};
}

glm::ivec2 Window::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_native->window, &x, &y);
    return {x, y};
}

bool Window::fullscreen() const {
    // The desktop fullscreen flag includes this bit, so the test covers both kinds of fullscreen.
    return (SDL_GetWindowFlags(m_native->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    // A refusal is logged and the window stays usable; fullscreen() asks SDL for the real state.
    if (SDL_SetWindowFullscreen(m_native->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0))
        Log::Warning("Cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_native->window);
}

void Window::SetVsync(bool vsync) {
    // Starting at -1, `m_vsync` equals neither 0 nor 1, so the first call always reaches SDL;
    // repeated calls with the same value cost nothing.
    if (m_vsync == int(vsync)) return;
    m_vsync = int(vsync);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void Window::SetRelativeMouse(bool relative) {
    if (relative == m_relative) return;
    m_relative = relative;
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine
