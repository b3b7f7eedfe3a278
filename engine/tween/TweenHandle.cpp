/*
 * Writes settings straight into the shared TweenState, which a handle holds only weakly, so the
 * setters do nothing once the system has dropped the tween. They return the same handle for
 * chaining, and Kill() goes through the current runtime's TweenSystem.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto state = m_state.lock()) state->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto state = m_state.lock()) state->delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto state = m_state.lock()) state->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopMode mode) {
    if (auto state = m_state.lock()) {
        state->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        state->loopMode = mode;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto state = m_state.lock()) state->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto state = m_state.lock();
    Runtime* runtime = Runtime::Current();
    if (state && runtime) runtime->tweens().Kill(*state, complete);
}

bool TweenHandle::isActive() const {
    auto state = m_state.lock();
    // An ended tween stays in the system's list until the next Update() erases it, so a state that
    // still exists is not proof enough.
    return state && !state->done;
}

}  // namespace engine
