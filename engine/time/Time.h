#pragma once

#include <cstdint>

namespace engine {

// The frame clocks. Game time (`time`, `deltaTime`) runs at `timeScale`; unscaled and real time
// do not. Advanced once per frame by the runtime; read by everyone.
class Time {
public:
    // [seconds, game time] of this frame: frame time × timeScale, frame time capped first.
    double deltaTime() const { return m_deltaTime; }
    double unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // [seconds] since start-up, game time and unscaled.
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    // [seconds] of real (or, headless, simulated real) time since start-up; moves during a frame
    // only in a windowed run.
    double realtimeSinceStartup() const { return m_realtime; }
    int64_t frameCount() const { return m_frameCount; }

    double timeScale() const { return m_timeScale; }
    // [Limit: >= 0]; negative values are clamped to 0.
    void SetTimeScale(double scale) { m_timeScale = scale < 0.0 ? 0.0 : scale; }

    // Frames per second a windowed run sleeps to; -1 for as fast as the display allows.
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    // [seconds] of one fixed (physics) step.
    double fixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(double seconds) { m_fixedDeltaTime = seconds; }
    // [seconds] frame time beyond which a slow frame is treated as this long.
    double maximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(double seconds) { m_maximumDeltaTime = seconds; }

    // Opens the next frame that took `realSeconds`.
    void BeginFrame(double realSeconds);
    void SetRealtime(double realtime) { m_realtime = realtime; }

private:
    double m_deltaTime = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_realtime = 0.0;
    int64_t m_frameCount = 0;
    double m_timeScale = 1.0;
    int m_targetFrameRate = -1;
    double m_fixedDeltaTime = 0.02;
    double m_maximumDeltaTime = 1.0 / 3.0;
};

}  // namespace engine
