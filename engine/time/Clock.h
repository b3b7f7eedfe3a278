#pragma once

#include <memory>

namespace engine {

// Where frame time comes from. Headless runs use a fixed simulated step and never sleep, so a
// minute of play takes milliseconds and every run gives the same result.
class Clock {
public:
    virtual ~Clock() = default;
    // Starts a frame; returns [seconds] since the previous one started (the first frame: one
    // frame at 60 fps for a real clock).
    virtual double BeginFrame() = 0;
    // [seconds] of real time since the clock started.
    virtual double Now() const = 0;
    // Ends a frame: a real clock sleeps to honour the target frame rate (-1: no sleep), the
    // headless clock advances by its fixed step.
    virtual void EndFrame(int targetFrameRate) = 0;
};

std::unique_ptr<Clock> MakeHeadlessClock(double frameSeconds = 1.0 / 60.0);
std::unique_ptr<Clock> MakeRealClock();

}  // namespace engine
