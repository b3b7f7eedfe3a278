#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/TransformCurve.h"

namespace engine {

class ReadContext;
template <typename T>
class TypeBuilder;

// Transform curves and events over `length` seconds, authored inside a controller file and
// played by its states. Graybox figures animate with these alone: a walk bob is a position
// curve, an attack swing a rotation curve on the arm.
struct AnimationClip {
    std::string name;
    // [seconds] 0: up to the last key or event, or 1 when all of them are at 0.
    float length = 0.0f;
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;  // in any order

    static void Reflect(TypeBuilder<AnimationClip>& type);

    // Checks keys and events and fills in the length; false after failing the context at the
    // offending field (the context's field path names this clip).
    bool Build(ReadContext& context);
};

}  // namespace engine
