/*
 * Turns positions and presses fed between frames into one steady state per frame. The feeds keep
 * the latest values and queue taps too short for a frame to see; BeginFrame then publishes
 * position, edges and movement from them.
 */
#include "engine/input/Pointer.h"

#include <fmt/format.h>

namespace engine {

void Pointer::FeedPosition(glm::vec2 position) {
    if (m_recorder && position != m_fedPosition)
        m_recorder->Record(fmt::format("pointer {} {} {}", m_id, FeedRecorder::Number(position.x),
                                       FeedRecorder::Number(position.y)));
    m_fedPosition = position;
}

void Pointer::FeedPress(bool held) {
    if (m_recorder) m_recorder->Record(fmt::format("pointer-{} {}", held ? "down" : "up", m_id));
    if (held && !m_fedHeld) m_pressed = true;
    // The press is still unseen by BeginFrame, so comparing held states would lose it; queue it at
    // the release position.
    if (!held && m_fedHeld && m_pressed) {
        m_taps.push_back(m_fedPosition);
        m_pressed = false;
    }
    m_fedHeld = held;
}

TouchPhase Pointer::phase() const {
    if (m_down) return TouchPhase::Began;
    if (!m_held) return TouchPhase::Ended;
    return m_delta == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
}

bool Pointer::idle() const {
    return !m_held && !m_down && !m_up && !m_fedHeld && !m_pressed && !m_releaseNext &&
           m_taps.empty();
}

void Pointer::BeginFrame() {
    glm::vec2 previous = m_position;
    m_down = m_up = false;
    if (m_releaseNext) {
        // A tap's release, where it was pressed; anything fed meanwhile waits for the next frame.
        m_releaseNext = false;
        m_held = false;
        m_up = true;
    } else if (!m_held && !m_taps.empty()) {
        // Down this frame, up the next: two queued taps take four frames.
        m_position = m_taps.front();
        m_taps.pop_front();
        m_held = m_down = m_releaseNext = true;
    } else {
        m_position = m_fedPosition;
        if (!m_held && m_fedHeld) {
            m_held = m_down = true;
        } else if (m_held && !m_fedHeld) {
            m_held = false;
            m_up = true;
        }
        // The tap branches leave this set, so a press fed during a tap can still become one.
        m_pressed = false;
    }
    m_delta = m_position - previous;
}

}  // namespace engine
