/*
 * Turns a curve's keyframes into one value for a given time. Sample finds the two keys around the
 * time, derives a blend factor from them and blends as the property demands; both rotation
 * properties come out as a quaternion in a vec4. It relies on keys being sorted by time and not
 * empty, and checks neither.
 */
#include "engine/anim/TransformCurve.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Slots without a number stay 0 and numbers past the fourth are ignored, so a key of any length
// fits the vec4.
glm::vec4 Raw(const Keyframe& key) {
    glm::vec4 value(0.0f);
    for (size_t i = 0; i < key.value.size() && i < 4; ++i) value[int(i)] = key.value[i];
    return value;
}

}  // namespace

void Keyframe::Reflect(TypeBuilder<Keyframe>& type) {
    type.Name("Keyframe").Field("time", &Keyframe::time).Field("value", &Keyframe::value);
}

void TransformCurve::Reflect(TypeBuilder<TransformCurve>& type) {
    type.Name("TransformCurve")
        .Field("path", &TransformCurve::path)
        .Field("property", &TransformCurve::property)
        .Field("interpolation", &TransformCurve::interpolation)
        .Field("keys", &TransformCurve::keys);
}

size_t TransformCurve::ValueCount(CurveProperty property) {
    return property == CurveProperty::Rotation ? 4 : 3;
}

glm::vec4 TransformCurve::Sample(float time) const {
    // Finds the first key later than the time, so a time equal to a key's starts at that key.
    // Before the first key and after the last, from and to are the same key.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float at, const Keyframe& key) { return at < key.time; });
    const Keyframe& from = after == keys.begin() ? keys.front() : *(after - 1);
    const Keyframe& to = after == keys.end() ? keys.back() : *after;
    // Keys at 0 and 2 sampled at 0.5 give t = 0.25, which Smooth turns into 0.15625. The test
    // avoids a division by zero where from and to are one key.
    float t = to.time > from.time ? (time - from.time) / (to.time - from.time) : 0.0f;
    if (interpolation == CurveInterpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
    switch (property) {
        case CurveProperty::EulerAngles:
            // Blended as angles, so a key of 360 after one of 0 turns a full circle.
            return XyzwFromQuat(
                QuatFromEuler(glm::mix(glm::vec3(Raw(from)), glm::vec3(Raw(to)), t)));
        case CurveProperty::Rotation:
            // slerp expects unit quaternions, and the numbers in a key need not have length 1.
            return XyzwFromQuat(glm::slerp(glm::normalize(QuatFromXyzw(Raw(from))),
                                           glm::normalize(QuatFromXyzw(Raw(to))), t));
        case CurveProperty::Position:
        case CurveProperty::Scale:
            break;
    }
    return glm::mix(Raw(from), Raw(to), t);
}

}  // namespace engine
