/*
 * Hands the animation enumerations and record types to the given registry.
 */
#include "engine/anim/RegisterAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    // The enumerations come first, and a record follows the records it holds: Keyframe before
    // TransformCurve, AnimatorCondition before AnimatorTransition, and that before AnimatorState.
    registry.RegisterEnum<CurveProperty>();
    registry.RegisterEnum<CurveInterpolation>();
    registry.RegisterEnum<AnimatorParameterType>();
    registry.RegisterEnum<AnimatorConditionMode>();
    registry.Register<Keyframe>();
    registry.Register<TransformCurve>();
    registry.Register<AnimationEvent>();
    registry.Register<AnimationClip>();
    registry.Register<AnimatorParameter>();
    registry.Register<AnimatorCondition>();
    registry.Register<AnimatorTransition>();
    registry.Register<AnimatorState>();
    registry.Register<AnimatorController>();
    registry.Register<Animator>();
}

}  // namespace engine
