#include "engine/input/Pointer.h"

namespace engine {

void Pointer::FeedPress(bool held) {
    if (held && !m_fedHeld) m_pressed = true;
    m_fedHeld = held;
}

void Pointer::BeginFrame() {
    m_delta = m_fedPosition - m_position;
    m_position = m_fedPosition;
    m_down = m_up = false;
    if (m_releaseNext) {
        // A tap's release; a press fed meanwhile waits for the next frame.
        m_releaseNext = false;
        m_held = false;
        m_up = true;
        return;
    }
    if (!m_held && (m_pressed || m_fedHeld)) {
        m_held = m_down = true;
        m_releaseNext = !m_fedHeld;
    } else if (m_held && !m_fedHeld) {
        m_held = false;
        m_up = true;
    }
    m_pressed = false;
}

}  // namespace engine
