#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Window> Window::Open(const std::string& title, glm::ivec2 size,
                                     std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video failed to start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_native = std::make_unique<Native>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in the renderer's own target, so the quality level can change it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window->m_native->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window->m_native->window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    window->m_native->context = SDL_GL_CreateContext(window->m_native->window);
    if (!window->m_native->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    return window;
}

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

void Window::Swap() {
    SDL_GL_SwapWindow(m_native->window);
}

void Window::SetVsync(bool vsync) {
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
