/*
 * Both clocks keep Now as the sum of the frames handed out, whether these come from a wrapped
 * clock or from a recorded list.
 */
#include "engine/replay/ReplayClock.h"

namespace engine {

RecordingClock::RecordingClock(std::unique_ptr<Clock> inner, std::function<void(double)> onFrame)
    : m_inner(std::move(inner)), m_onFrame(std::move(onFrame)), m_now(0.0) {}

double RecordingClock::BeginFrame() {
    double frame = m_inner->BeginFrame();
    m_now += frame;
    m_onFrame(frame);
    return frame;
}

double ReplayClock::BeginFrame() {
    // The empty case is tested first, as size() - 1 would wrap around.
    double frame = m_frames.empty() ? 1.0 / 60.0 : m_frames[std::min(m_next, m_frames.size() - 1)];
    ++m_next;
    m_now += frame;
    return frame;
}

}  // namespace engine
