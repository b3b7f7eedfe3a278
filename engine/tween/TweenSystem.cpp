/*
 * Holds a runtime's tweens and moves them on in Update(). Add() stamps a tween with the current
 * frame, Update() resolves its target and passes the frame's seconds to Step(), and Step() waits
 * out the delay, writes an eased value or hands over to Finish(). Ending a tween only sets `done`;
 * entries are erased in Update() after its loop, so callbacks can start and kill tweens while the
 * list is being walked.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// Frame times are summed in binary; this keeps a 1 s tween at 60 fps ending on its 60th step.
constexpr double kEpsilon = 1e-6;

// Exceptions stop here, so a failing callback cannot cut short the update or kill loop that still
// has other tweens to handle.
void RunCallback(const TweenState& state) {
    if (!state.onComplete) return;
    try {
        state.onComplete();
    } catch (const std::exception& error) {
        Log::Error("Tween completion callback failed: {}", error.what());
    } catch (...) {
        Log::Error("Tween completion callback failed with an unknown exception");
    }
}

std::string PathOf(const Instance& target) {
    if (const auto* object = dynamic_cast<const Object*>(&target)) return object->path();
    if (const auto* component = dynamic_cast<const Component*>(&target)) return component->path();
    return "?";
}

// Progress of the last pass's end: a yoyo with an even number of passes ends where it began.
float EndProgress(const TweenState& state) {
    // An endless yoyo has no last pass, so completing it through Kill() lands on the target value.
    return state.loopMode == LoopMode::Yoyo && state.loops > 0 && state.loops % 2 == 0 ? 0.0f
                                                                                       : 1.0f;
}

}  // namespace

TweenSystem::TweenSystem(Runtime& runtime) : m_runtime(runtime) {}

TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::Add(TweenState state) {
    state.createdFrame = m_runtime.time().frameCount();
    auto shared = std::make_shared<TweenState>(std::move(state));
    m_tweens.push_back(shared);
    return TweenHandle(shared);
}

Instance* TweenSystem::Resolve(const TweenState& state) const {
    Instance* target = m_runtime.instances().Resolve(state.target);
    return target && !target->isDestroying() ? target : nullptr;
}

void TweenSystem::Update() {
    const int64_t frame = m_runtime.time().frameCount();
    // Tweens started by callbacks during this pass join from the next frame on.
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        // Copies the shared pointer: a callback that adds a tween can reallocate m_tweens while
        // this one is still being stepped.
        std::shared_ptr<TweenState> state = m_tweens[i];
        if (state->done || state->createdFrame >= frame) continue;
        Instance* target = Resolve(*state);
        if (!target) {
            state->done = true;
            continue;
        }
        Time& time = m_runtime.time();
        try {
            Step(*state, *target, state->unscaled ? time.unscaledDeltaTime() : time.deltaTime());
        } catch (const std::exception& error) {
            // A throwing setter ends its own tween only.
            state->done = true;
            Log::Error("Tween of '{}' failed and was stopped: {}", PathOf(*target), error.what());
        }
    }
    std::erase_if(m_tweens, [](const auto& state) { return state->done; });
}

void TweenSystem::Step(TweenState& state, Instance& target, double seconds) {
    state.elapsed += seconds;
    double running = state.elapsed - state.delay;
    if (running < -kEpsilon) return;
    if (!state.begun) {
        state.begun = true;
        if (state.begin) state.begin(target);
    }
    double passes = state.duration > 0.0 ? (running + kEpsilon) / state.duration : INFINITY;
    // Finish() writes the exact end value, however far the frame ran past it.
    if (state.loops >= 0 && passes >= state.loops) return Finish(state, &target, true);
    if (state.duration <= 0.0) return Finish(state, &target, true);  // zero-length, looping forever
    // With 0.5 s passes, 0.9 s of running gives 1.8 passes: pass 1 at progress 0.8. A yoyo plays
    // odd passes backwards and eases 0.2 instead.
    double pass = std::floor(passes);
    // The epsilon can lift `pass` to the next number just before `running` gets there; the clamp
    // turns that tiny negative progress into 0.
    float progress = float(std::clamp(running / state.duration - pass, 0.0, 1.0));
    if (state.loopMode == LoopMode::Yoyo && int64_t(pass) % 2 == 1) progress = 1.0f - progress;
    state.apply(target, EaseValue(state.ease, progress));
}

void TweenSystem::Finish(TweenState& state, Instance* target, bool runCallback) {
    if (state.done) return;
    // Set before the setter and callback run, so a Kill() from inside them returns at once and the
    // callback cannot run twice.
    state.done = true;
    if (target) {
        // A tween completed by Kill() before its first step has not read its start value yet, and
        // `apply` interpolates from it.
        if (!state.begun && state.begin) state.begin(*target);
        state.begun = true;
        state.apply(*target, EaseValue(state.ease, EndProgress(state)));
    }
    if (runCallback) RunCallback(state);
}

bool TweenSystem::Targets(const TweenState& state, const Instance& target) const {
    if (state.target == target.handle()) return true;
    const auto* object = dynamic_cast<const Object*>(&target);
    if (!object) return false;
    // An object also matches tweens on its components, but a component does not match tweens on
    // its object.
    auto* component = dynamic_cast<Component*>(m_runtime.instances().Resolve(state.target));
    return component && &component->object() == object;
}

size_t TweenSystem::Kill(const Instance& target, bool complete) {
    // Copied first: a completion callback may start or kill tweens.
    std::vector<std::shared_ptr<TweenState>> matching;
    for (const auto& state : m_tweens) {
        if (!state->done && Targets(*state, target)) matching.push_back(state);
    }
    // A tween that an earlier callback in this loop has already ended is skipped by the inner
    // Kill(), yet still counts in the result.
    for (const auto& state : matching) Kill(*state, complete);
    return matching.size();
}

void TweenSystem::Kill(TweenState& state, bool complete) {
    if (state.done) return;
    if (!complete) {
        state.done = true;
        return;
    }
    Instance* target = Resolve(state);
    // With the target gone there is nothing to write, so the tween is only marked as done and its
    // callback does not run.
    Finish(state, target, target != nullptr);
}

void TweenSystem::KillAll() {
    // Marks without erasing, so a callback may call this during Update(); no completion callbacks
    // run.
    for (const auto& state : m_tweens) state->done = true;
}

bool TweenSystem::IsTweening(const Instance& target) const {
    for (const auto& state : m_tweens) {
        if (!state->done && Targets(*state, target)) return true;
    }
    return false;
}

size_t TweenSystem::activeCount() const {
    size_t count = 0;
    // Ended tweens can still be in the list until the next Update(), so its size would count too
    // many.
    for (const auto& state : m_tweens) count += state->done ? 0 : 1;
    return count;
}

}  // namespace engine
