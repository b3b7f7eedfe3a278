/*
 * Registers the three authored fields of a condition for reflection; parameterIndex stays out
 * because building the controller derives it.
 */
#include "engine/anim/AnimatorCondition.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
    type.Name("AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

}  // namespace engine
