#pragma once

#include <deque>
#include <glm/vec2.hpp>

#include "engine/input/FeedRecorder.h"

namespace engine {

// Where a pointer is in its press: went down this frame, moved or stood still while held, or
// was let go this frame (Ended also when it is not held at all).
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One UI pointer. Pointer 0 is the mouse's left button on a desktop, the first finger on a touch
// screen, or the input script's taps and drags; every further finger (and the script's touches)
// is a pointer of its own with an id >= 1, so one finger can hold a stick while another presses
// a button. Devices feed it between frames; BeginFrame (the Input phase) turns that into this
// frame's state, with edges that last one frame. A press and release
// fed within one frame still shows: down (and held) in the next frame, up in the frame after, at
// the position it was pressed at. Several such taps fed before one frame queue and land in
// successive frames, so a slow frame loses none.
class Pointer {
public:
    explicit Pointer(int id = 0) : m_id(id) {}

    int id() const { return m_id; }
    // [pixels] window position, origin top-left, y downwards.
    glm::vec2 position() const { return m_position; }
    // [pixels] motion since the previous frame.
    glm::vec2 delta() const { return m_delta; }
    bool held() const { return m_held; }
    bool down() const { return m_down; }
    bool up() const { return m_up; }
    TouchPhase phase() const;
    // Nothing held, queued or shown this frame: a touch in this state is forgotten.
    bool idle() const;

    void FeedPosition(glm::vec2 position);
    void FeedPress(bool held);
    // Where this pointer's feeds are recorded; set by Input.
    void SetRecorder(FeedRecorder* recorder) { m_recorder = recorder; }

    // While locked the desktop hides the cursor and sends mouse motion to the look axes only
    // (relative mode); the pointer keeps its last position.
    bool cursorLocked() const { return m_cursorLocked; }
    void SetCursorLocked(bool locked) { m_cursorLocked = locked; }

    void BeginFrame();

private:
    int m_id = 0;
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
    FeedRecorder* m_recorder = nullptr;
};

}  // namespace engine
