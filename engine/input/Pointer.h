#pragma once

#include <deque>
#include <glm/vec2.hpp>

namespace engine {

// The one UI pointer: the mouse's left button on a desktop, the first finger on a touch screen,
// or the input script's taps and drags. Devices feed it between frames; BeginFrame (the Input
// phase) turns that into this frame's state, with edges that last one frame. A press and release
// fed within one frame still shows: down (and held) in the next frame, up in the frame after, at
// the position it was pressed at. Several such taps fed before one frame queue and land in
// successive frames, so a slow frame loses none.
class Pointer {
public:
    // [pixels] window position, origin top-left, y downwards.
    glm::vec2 position() const { return m_position; }
    // [pixels] motion since the previous frame.
    glm::vec2 delta() const { return m_delta; }
    bool held() const { return m_held; }
    bool down() const { return m_down; }
    bool up() const { return m_up; }

    void FeedPosition(glm::vec2 position) { m_fedPosition = position; }
    void FeedPress(bool held);

    // While locked the desktop hides the cursor and sends mouse motion to the look axes only
    // (relative mode); the pointer keeps its last position.
    bool cursorLocked() const { return m_cursorLocked; }
    void SetCursorLocked(bool locked) { m_cursorLocked = locked; }

    void BeginFrame();

private:
    glm::vec2 m_position{0.0f};
    glm::vec2 m_delta{0.0f};
    glm::vec2 m_fedPosition{0.0f};
    bool m_held = false;
    bool m_down = false;
    bool m_up = false;
    bool m_fedHeld = false;
    bool m_pressed = false;        // went down since the last BeginFrame and not yet shown
    std::deque<glm::vec2> m_taps;  // presses released before a frame showed them, oldest first
    bool m_releaseNext = false;    // a tap's release, due in the next frame
    bool m_cursorLocked = false;
};

}  // namespace engine
