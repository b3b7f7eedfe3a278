/*
 * Registers the hinge's fields for reflection, the inherited body, anchor and axis first, then the
 * limit switch and its two angles.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& type) {
    type.Name("HingeJoint")
        .Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minAngle", &HingeJoint::minAngle)
        .Field("maxAngle", &HingeJoint::maxAngle);
}

}  // namespace engine
