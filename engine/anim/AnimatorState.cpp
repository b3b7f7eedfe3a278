/*
 * Describes a state's stored fields to reflection; clipIndex stays out, because it is filled in
 * when the controller is built.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
    type.Name("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop)
        .Field("transitions", &AnimatorState::transitions);
}

}  // namespace engine
