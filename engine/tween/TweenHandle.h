#pragma once

#include <functional>
#include <memory>

#include "engine/tween/TweenState.h"

namespace engine {

// What the Tween factories return: configures the tween it names (chained, in the frame it was
// made) and kills it later. Safe to keep: once the tween has ended, or its runtime is gone,
// every call does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : m_state(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    // [seconds, on the tween's clock] before it starts moving; the start value is read then.
    TweenHandle& SetDelay(float seconds);
    // Runs on real time, so it goes on while the game is paused (time scale 0).
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Plays `loops` passes [-1: forever; 0 counts as 1]; Yoyo plays every second pass backwards.
    TweenHandle& SetLoops(int loops, LoopMode mode = LoopMode::Restart);
    // Runs once when the last pass ends, or on Kill(true); never when the tween is killed
    // without completing or its target is destroyed. Replaces an earlier callback.
    TweenHandle& OnComplete(std::function<void()> callback);

    // Stops the tween where it is; with `complete`, jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    bool isActive() const;
    explicit operator bool() const { return isActive(); }

private:
    std::weak_ptr<TweenState> m_state;
};

}  // namespace engine
