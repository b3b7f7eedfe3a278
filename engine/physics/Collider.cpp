/*
 * Enters a collider into the runtime's physics world when it is enabled and takes it out again
 * when it is disabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return object().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    runtime().physics().Add(*this);
}

void Collider::OnDisable() {
    runtime().physics().Remove(*this);
}

}  // namespace engine
