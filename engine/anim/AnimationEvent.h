#pragma once

#include <string>

namespace engine {

template <typename T>
class TypeBuilder;

// A call made when a playing clip passes `time`: the bound method `function` of every enabled
// component of the animated object that has one. The argument is chosen by the method's
// parameter: a float gets floatParameter, an int intParameter, a bool intParameter != 0, a
// string stringParameter; a method without a parameter gets none.
struct AnimationEvent {
    float time = 0.0f;  // [seconds of clip time]
    std::string function;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;

    static void Reflect(TypeBuilder<AnimationEvent>& type);
};

}  // namespace engine
