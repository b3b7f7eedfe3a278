#pragma once

#include <glm/vec2.hpp>
#include <map>

union SDL_Event;

namespace engine {

class Input;
class Runtime;
class Window;

// Turns SDL's keyboard, mouse, wheel, touch and text events into the runtime's Input: keys and
// mouse buttons ("mouse 0" left, "mouse 1" right, "mouse 2" middle) drive the bound axes and
// buttons, mouse motion and the wheel the mouse axes, and the left button or the first finger
// the UI pointer. F11 toggles the window's fullscreen. While the pointer's cursor is locked the
// mouse is in relative mode and moves only the look axes. Owned by the RenderSystem, which hands it
// every event in the Input phase.
class DesktopInput {
public:
    // `window` may be null (tests): positions are then taken as pixels and the cursor lock is
    // only recorded.
    DesktopInput(Runtime& runtime, Window* window);

    // Before the frame's events: applies the cursor lock.
    void BeginEvents();
    void Handle(const SDL_Event& event);

private:
    void HandleKey(int key, bool down);
    bool relativeMouse() const;
    // Mouse and touch positions come in window points; the pointer works in drawable pixels.
    glm::vec2 ToPixels(float x, float y) const;

    void HandleFinger(const SDL_Event& event);

    Runtime& m_runtime;
    Input& m_input;
    Window* m_window;
    std::map<long long, int> m_fingers;  // SDL finger id → pointer id
};

}  // namespace engine
