#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Instance;
class Runtime;

// Advances every tween of a runtime once per frame, after the routines and invokes and before
// the UI and LateUpdate. Owned by the Runtime (Runtime::tweens()); game code starts tweens
// through the Tween factories.
//
// A tween steps from the frame after the one that started it, on game time (deltaTime, frozen
// at time scale 0) or real time (unscaledDeltaTime). Its target is resolved by handle every
// step: once the target is destroyed (or marked for destruction) the tween ends silently,
// without its completion callback. Callbacks may start and kill tweens.
class TweenSystem {
public:
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenHandle Add(TweenState state);
    // Ends every tween of `target` (and, for an object, of its components); with `complete`
    // they jump to their end values and run their callbacks. Returns how many ended.
    size_t Kill(const Instance& target, bool complete = false);
    void Kill(TweenState& state, bool complete);
    void KillAll();
    bool IsTweening(const Instance& target) const;
    // Tweens not yet ended.
    size_t activeCount() const;

    // The frame's tween step; Runtime::Step calls it.
    void Update();

private:
    void Step(TweenState& state, Instance& target, double seconds);
    void Finish(TweenState& state, Instance* target, bool runCallback);
    bool Targets(const TweenState& state, const Instance& target) const;
    Instance* Resolve(const TweenState& state) const;

    Runtime& m_runtime;
    std::vector<std::shared_ptr<TweenState>> m_tweens;
};

}  // namespace engine
