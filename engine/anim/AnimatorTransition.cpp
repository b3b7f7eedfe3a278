/*
 * Describes a transition's stored fields to reflection, its conditions as a nested list;
 * destinationIndex stays out, because it is filled in when the controller is built.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
    type.Name("AnimatorTransition")
        .Field("destination", &AnimatorTransition::destination)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

}  // namespace engine
