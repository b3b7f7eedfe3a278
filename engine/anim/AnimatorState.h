#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorTransition.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A node of the controller's state machine: the clip it plays, how fast, whether it loops, and
// its transitions in priority order. A state without a clip holds the pose for one second per
// loop, which still gives its exit times a meaning.
struct AnimatorState {
    std::string name;
    std::string clip;  // a clip of the same controller, by name; may be empty
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;

    static void Reflect(TypeBuilder<AnimatorState>& type);

    // Filled when the controller is built: the clip's position, or kNoClip.
    static constexpr size_t kNoClip = size_t(-1);
    size_t clipIndex = kNoClip;
};

}  // namespace engine
