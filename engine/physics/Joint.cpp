/*
 * Adds a joint to the runtime's physics world while it is enabled.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void Joint::OnEnable() {
    runtime().physics().Add(*this);
}

void Joint::OnDisable() {
    runtime().physics().Remove(*this);
}

}  // namespace engine
