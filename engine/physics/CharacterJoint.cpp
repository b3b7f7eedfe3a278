/*
 * Registers the character joint's fields for reflection, the inherited `connectedBody`, `anchor`
 * and `axis` along with its own twist and swing limits.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& type) {
    type.Name("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("twistLimit", &CharacterJoint::twistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace engine
