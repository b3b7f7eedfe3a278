#pragma once

#include <string>

#include "engine/reflect/Enum.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A trigger is a bool that the transition using it clears again.
ENGINE_ENUM(AnimatorParameterType, int, Float, Int, Bool, Trigger);

// A named value of a controller that game code sets on each animator and transitions test.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The value an animator starts with; only the one of the parameter's type counts.
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

}  // namespace engine
