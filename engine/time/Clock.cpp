/*
 * Supplies frame lengths from two sources: a simulated clock that adds a fixed step in
 * BeginFrame(), and a steady-clock one that measures the gap between BeginFrame() calls and sleeps
 * in EndFrame(). A real frame's length therefore includes the sleep that ended the frame before
 * it.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

class HeadlessClock final : public Clock {
public:
    explicit HeadlessClock(double frameSeconds) : m_frame(frameSeconds) {}
    double BeginFrame() override {
        m_now += m_frame;
        return m_frame;
    }
    double Now() const override { return m_now; }
    void EndFrame(int) override {}

private:
    double m_frame;
    double m_now = 0.0;
};

class RealClock final : public Clock {
public:
    double BeginFrame() override {
        double now = Now();
        double frame = m_lastFrame < 0.0 ? 1.0 / 60.0 : now - m_lastFrame;
        m_lastFrame = now;
        return frame;
    }
    double Now() const override {
        return std::chrono::duration<double>(Steady::now() - m_start).count();
    }
    void EndFrame(int targetFrameRate) override {
        if (targetFrameRate > 0) {
            auto frame = std::chrono::duration_cast<Steady::duration>(
                std::chrono::duration<double>(1.0 / targetFrameRate));
            // Deadlines advance by whole frames, so late wake-ups do not add up. The max keeps the
            // schedule at most one frame behind now; after a long stall there is no burst of
            // unslept frames to catch up.
            m_nextFrame = std::max(m_nextFrame + frame, Steady::now() - frame);
            std::this_thread::sleep_until(m_nextFrame);
        }
    }

private:
    using Steady = std::chrono::steady_clock;
    Steady::time_point m_start = Steady::now();
    Steady::time_point m_nextFrame = Steady::now();
    double m_lastFrame = -1.0;
};

}  // namespace

std::unique_ptr<Clock> MakeHeadlessClock(double frameSeconds) {
    return std::make_unique<HeadlessClock>(frameSeconds);
}

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}

}  // namespace engine
