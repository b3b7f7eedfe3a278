/*
 * Fills the given TypeRegistry with the physics enums, the constraints struct and the collider,
 * controller, body and joint components. Each type brings its own description, so this function
 * only decides what is registered and in which order.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterEnum<CapsuleDirection>();
    registry.RegisterEnum<ForceMode>();
    registry.RegisterEnum<QueryTriggerInteraction>();
    // Goes in ahead of Rigidbody, whose constraints field has this type.
    registry.Register<RigidbodyConstraints>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterController>();
    registry.Register<Rigidbody>();
    registry.Register<HingeJoint>();
    registry.Register<CharacterJoint>();
}

}  // namespace engine
