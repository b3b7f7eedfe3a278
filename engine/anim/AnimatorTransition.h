#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A way out of a state (or out of any state): taken when every condition holds and, with
// `hasExitTime`, once the state has played to `exitTime`. Below 1 on a looping state the exit
// time is reached in every loop; otherwise once the normalised time is past it. The new state
// fades in over `duration`; the triggers the conditions test are cleared when it is taken.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;   // [normalised time of the source state]
    float duration = 0.25f;  // [seconds of animator time] of the crossfade; 0 cuts
    // Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;

    static void Reflect(TypeBuilder<AnimatorTransition>& type);

    // Filled when the controller is built: the destination's position in the controller.
    size_t destinationIndex = 0;
};

}  // namespace engine
