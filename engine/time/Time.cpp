/*
 * Caps frame time, then scales it: by default, a 2 s stall at scale 0.5 adds 1/6 s of game time.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
    double frame = std::clamp(realSeconds, 0.0, m_maximumDeltaTime);
    ++m_frameCount;
    m_unscaledDeltaTime = frame;
    m_deltaTime = frame * m_timeScale;
    m_unscaledTime += frame;
    m_time += m_deltaTime;
}

}  // namespace engine
