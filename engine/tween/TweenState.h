#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Instance.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts each pass: again from its start value, or back the way it came.
enum class LoopMode { Restart, Yoyo };

// One running tween, shared by the TweenSystem that advances it and the TweenHandles that
// configure it. `begin` and `apply` are the typed half: they receive the resolved target, never
// a dead one.
struct TweenState {
    Handle target;
    // [seconds] of one pass, on the tween's clock; <= 0 jumps to the end on the first step.
    double duration = 0.0;
    // [seconds] before the first pass starts.
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;  // real time: runs on while the time scale is 0
    int loops = 1;          // passes to play; -1 forever
    LoopMode loopMode = LoopMode::Restart;
    // Reads the start value when the first pass starts (after the delay).
    std::function<void(Instance&)> begin;
    // Writes the value at eased progress [0 … 1, overshooting for Back and Elastic].
    std::function<void(Instance&, float)> apply;
    std::function<void()> onComplete;

    double elapsed = 0.0;  // [seconds] since the tween's first step, delay included
    bool begun = false;
    bool done = false;
    int64_t createdFrame = 0;  // steps start in the frame after this one
};

}  // namespace engine
