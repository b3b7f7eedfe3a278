#pragma once

#include <string>

#include "engine/reflect/Enum.h"

namespace engine {

template <typename T>
class TypeBuilder;

// If and IfNot test bools (If also triggers), Greater and Less floats and ints, Equals and
// NotEqual ints.
ENGINE_ENUM(AnimatorConditionMode, int, If, IfNot, Greater, Less, Equals, NotEqual);

// One test of a transition: `parameter` compared by `mode` with `threshold`.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    static void Reflect(TypeBuilder<AnimatorCondition>& type);

    // Filled when the controller is built: the parameter's position in the controller.
    size_t parameterIndex = 0;
};

}  // namespace engine
