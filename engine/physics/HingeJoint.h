#pragma once

#include "engine/physics/Joint.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Turns about `axis` only (an elbow, a knee, a door), within [minAngle, maxAngle] when
// `useLimits` is set.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f;  // [degrees]
    float maxAngle = 90.0f;   // [degrees]

    static void Reflect(TypeBuilder<HingeJoint>& type);
};

}  // namespace engine
