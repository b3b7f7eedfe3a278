#pragma once

#include "engine/physics/Joint.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A ball joint with a cone limit, for shoulders, hips and the neck of a ragdoll: twists about
// `axis` up to `twistLimit` and swings away from it up to the two swing limits.
class CharacterJoint : public Joint {
public:
    float twistLimit = 20.0f;   // [degrees]
    float swing1Limit = 45.0f;  // [degrees]
    float swing2Limit = 45.0f;  // [degrees]

    static void Reflect(TypeBuilder<CharacterJoint>& type);
};

}  // namespace engine
