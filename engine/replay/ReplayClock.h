#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Clock.h"

namespace engine {

// A recording's clock: the wrapped clock's frames, each one told to `onFrame`. Its time is the
// sum of the frames it handed out from 0, the very sum a replay's clock makes, so script times
// written from it land in the same frames when replayed and real-time waits end alike. Made
// before the first frame, so no reading of the clock goes back.
class RecordingClock final : public Clock {
public:
    RecordingClock(std::unique_ptr<Clock> inner, std::function<void(double)> onFrame);
    double BeginFrame() override;
    double Now() const override { return m_now; }
    void EndFrame(int targetFrameRate) override { m_inner->EndFrame(targetFrameRate); }

private:
    std::unique_ptr<Clock> m_inner;
    std::function<void(double)> m_onFrame;
    double m_now;
};

// A replay's clock: hands out the recorded frame times in order and never sleeps, so a replay
// runs as fast as the machine allows; past the last one it repeats it.
class ReplayClock final : public Clock {
public:
    explicit ReplayClock(std::vector<double> frames) : m_frames(std::move(frames)) {}
    double BeginFrame() override;
    double Now() const override { return m_now; }
    void EndFrame(int) override {}

private:
    std::vector<double> m_frames;
    size_t m_next = 0;
    double m_now = 0.0;
};

}  // namespace engine
