/*
 * Registers the event's fields for reflection; all three parameters are kept side by side, since
 * the type of the called method is not known here.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& type) {
    type.Name("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("stringParameter", &AnimationEvent::stringParameter);
}

}  // namespace engine
