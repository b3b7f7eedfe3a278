#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Runtime;

// Steps every enabled animator once a frame, after LateUpdate, by the frame's game time
// (Time::deltaTime), in the order the animators were created. Owned by the Runtime; animators
// join when they wake and leave when destroyed.
class AnimationSystem {
public:
    explicit AnimationSystem(Runtime& runtime);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Track(Animator& animator);
    void Step();

private:
    Runtime& m_runtime;
    std::vector<Ref<Animator>> m_animators;
};

}  // namespace engine
