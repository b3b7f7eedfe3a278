#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/reflect/Enum.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Which local value of the target transform a curve drives. EulerAngles keys are degrees
// (applied Z, X, Y as everywhere in the engine) and may swing past 180; Rotation keys are
// quaternions [x, y, z, w].
ENGINE_ENUM(CurveProperty, int, Position, EulerAngles, Rotation, Scale);
// Linear: straight between keys (rotations along the shortest arc). Smooth: eases out of and
// into every key, so a curve has no kink at its keys and a looping bob stays round.
ENGINE_ENUM(CurveInterpolation, int, Linear, Smooth);

// Sampled rotations travel as (x, y, z, w) in a vec4, next to positions and scales.
inline glm::quat QuatFromXyzw(const glm::vec4& xyzw) {
    return glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
}
inline glm::vec4 XyzwFromQuat(const glm::quat& rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

struct Keyframe {
    float time = 0.0f;         // [seconds of clip time]
    std::vector<float> value;  // 3 numbers, or 4 for a Rotation curve

    static void Reflect(TypeBuilder<Keyframe>& type);
};

// Keyframes of one transform property of one object below the animated object ("" is the
// animated object itself, "Body/Arm" a descendant by names). Keys are in time order.
struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;

    static void Reflect(TypeBuilder<TransformCurve>& type);

    // Number of values a key of `property` holds.
    static size_t ValueCount(CurveProperty property);
    // The value at `time`, held at the first and last keys: a position or scale, or a rotation
    // as a quaternion (x, y, z, w) whatever the curve's property. Needs at least one key.
    glm::vec4 Sample(float time) const;

    // Filled when the controller is built: the animator's channel this curve writes.
    size_t channel = 0;
};

}  // namespace engine
