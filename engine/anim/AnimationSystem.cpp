/*
 * Advances the tracked animators in the order they were added, holding them by handle so that one
 * destroyed during the step reads as null.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/Runtime.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : m_runtime(runtime) {}

void AnimationSystem::Track(Animator& animator) {
    m_animators.push_back(Ref<Animator>(animator));
}

void AnimationSystem::Step() {
    float deltaTime = float(m_runtime.time().deltaTime());
    // Events may create animators; those join from the next frame.
    size_t count = m_animators.size();
    // Goes by index because Track may grow the vector during an event, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = m_animators[i].get();
        if (animator && animator->isActiveAndEnabled() && !animator->isDestroying())
            animator->Advance(deltaTime);
    }
    std::erase_if(m_animators, [](const Ref<Animator>& animator) { return !animator; });
}

}  // namespace engine
